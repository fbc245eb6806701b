#pragma once

#include <string>

#include "import/run_observer.h"

namespace paytrans::bench {

// An observer that ignores everything a run reports, so that a benchmark
// measures the run alone.
class QuietObserver : public RunObserver {
 public:
  void SetStatus(const std::string&) override {}
  void SetButtonEnabled(bool) override {}
};

}  // namespace paytrans::bench
