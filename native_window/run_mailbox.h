#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "import/run_events.h"
#include "import/run_summary.h"

namespace paytrans {

// One thing the run told the window.
struct RunUpdate {
  enum class Kind { Started, Progress, Checked, Finished, Failed };
  Kind kind = Kind::Started;
  int done = 0;                       // Progress
  int total = 0;                      // Progress
  std::optional<RunSummary> summary;  // Checked
  std::string message;                // Failed
};

// The run's events on their way from the run's thread to the window's. The
// run's thread reports into it (it is the run's RunEvents); the window's
// thread takes what has come, in the order reported. Everything handed over
// is copied under the mailbox's lock, so neither thread sees the other's
// data. Progress is coalesced: a Progress update still waiting is brought up
// to date instead of queuing another. `wake` is called on the run's thread
// when an update arrives in an empty mailbox, once until the next Take: the
// window posts itself one message for it, and a run that reports often
// posts no more than the window can take.
class RunMailbox : public RunEvents {
 public:
  explicit RunMailbox(std::function<void()> wake);

  void RunStarted() override;
  void PassDone(int done, int total) override;
  void DocumentsChecked(const RunSummary& summary) override;
  void RunFinished() override;
  void RunFailed(const std::string& message) override;

  // Everything reported since the last call, oldest first; empties the
  // mailbox.
  std::vector<RunUpdate> Take();

 private:
  void Add(RunUpdate update);

  std::function<void()> wake_;
  std::mutex lock_;
  std::vector<RunUpdate> updates_;
};

}  // namespace paytrans
