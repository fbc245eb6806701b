#pragma once

#include <string>

#include "import/run_summary.h"

namespace paytrans {

// What a run tells whoever started it: the window or batch mode, which turn
// the events into their status text, button and output. Import reports
// RunStarted, PassDone and DocumentsChecked; whoever performs the run reports RunFinished when
// it returns and RunFailed when it (or the start-up before it) throws. Calls
// come from the thread that performs the run; an implementation that owns
// widgets must hand them over to its own thread.
class RunEvents {
 public:
  virtual ~RunEvents() = default;

  // The exchange rows are counted and G_SHARED advanced; the run now works on
  // the documents. Reported once, before anything else of the run can fail
  // but the count and the generator.
  virtual void RunStarted() = 0;

  // `done` of the run's `total` passes are done. Cheap; ignored by default.
  virtual void PassDone(int done, int total) { (void)done, (void)total; }

  // Validation is done: what the run imports and rejects if it finishes.
  // Reported once, before anything is committed (the documents found whole
  // may already be on their way to the database). Ignored by default.
  virtual void DocumentsChecked(const RunSummary& summary) { (void)summary; }

  // The run has ended well: its rows are committed and the exchange files
  // hold only the rejected documents.
  virtual void RunFinished() = 0;

  // The run, or the start-up before it, ended with `message`, the text for
  // the user.
  virtual void RunFailed(const std::string& message) = 0;
};

}  // namespace paytrans
