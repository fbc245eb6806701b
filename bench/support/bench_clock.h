#pragma once

#include <chrono>

namespace paytrans::bench {

// The clock the benchmarks time with: steady, so that a change of the
// system's time does not enter a measurement.
using Clock = std::chrono::steady_clock;

// The seconds from `start` to now on Clock.
double SecondsSince(Clock::time_point start);

}  // namespace paytrans::bench
