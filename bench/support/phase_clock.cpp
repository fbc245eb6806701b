/*
 * Records pass ends as seconds since one common start and turns them into durations by
 * subtraction.
 */
#include "bench/support/phase_clock.h"

#include <stdexcept>

namespace paytrans::bench {

void PhaseClock::PassDone(int done, int total) {
  if (total != kPasses || done < 1 || done > kPasses)
    throw std::logic_error("the run reports passes other than the benchmark splits its time by");
  // Passes count from 1, so slot 0 stays unused.
  passDone_[static_cast<std::size_t>(done)] = SecondsSince(start_);
}

RunPhases PhaseClock::Phases() const {
  RunPhases phases;
  phases.open = opened_;
  phases.prepare = passDone_[1] - opened_;
  // Spans passes 2 and 3, as append spans 4 and 5; the phases therefore add up to closed_.
  phases.validate = passDone_[3] - passDone_[1];
  phases.append = passDone_[5] - passDone_[3];
  phases.commit = passDone_[6] - passDone_[5];
  phases.close = closed_ - passDone_[6];
  return phases;
}

}  // namespace paytrans::bench
