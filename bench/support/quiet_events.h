#pragma once

#include <string>

#include "import/run_events.h"

namespace paytrans::bench {

// Events that go nowhere, so that a benchmark measures the run alone.
class QuietEvents : public RunEvents {
 public:
  void RunStarted() override {}
  void RunFinished() override {}
  void RunFailed(const std::string&) override {}
};

}  // namespace paytrans::bench
