#pragma once

#include <array>
#include <string>

#include "bench/support/bench_clock.h"
#include "import/run_events.h"

namespace paytrans::bench {

// Where a run's time goes, in seconds, by the passes Import reports.
struct RunPhases {
  double open = 0;      // ExchangeAndTarget::Create: the files read, the target attached
  double prepare = 0;   // PrepareRun: the count, the generator, the constants, the renumbering
  double validate = 0;  // the reference checks of headers and lines
  double append = 0;    // the transfer passes, the journal, the writer's last rows, the file checks
  double commit = 0;    // the commit and the replacement of the exchange files
  double close = 0;     // the files and the attachment closed

  double Total() const { return open + prepare + validate + append + commit + close; }
};

// Events that note the moment of each pass Import reports, so that a
// benchmark can split a run's time by pass; otherwise quiet.
class PhaseClock : public RunEvents {
 public:
  static constexpr int kPasses = 6;

  // Starts the clock: the run's start-up begins now.
  PhaseClock() : start_(Clock::now()) {}

  // Call when the start-up (ExchangeAndTarget::Create) has returned.
  void Opened() { opened_ = SecondsSince(start_); }
  // Call when everything the run opened is closed.
  void Closed() { closed_ = SecondsSince(start_); }

  void RunStarted() override {}
  void PassDone(int done, int total) override;
  void RunFinished() override {}
  void RunFailed(const std::string&) override {}

  // The phases, once the run has finished and Closed() was called.
  RunPhases Phases() const;

 private:
  Clock::time_point start_;
  double opened_ = 0;
  double closed_ = 0;
  std::array<double, kPasses + 1> passDone_{};  // seconds since start at the end of each pass
};

}  // namespace paytrans::bench
