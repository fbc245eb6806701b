/*
 * Gives elapsed time as a double, so fractions of a second are kept.
 */
#include "bench/support/bench_clock.h"

namespace paytrans::bench {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace paytrans::bench
