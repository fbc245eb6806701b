#pragma once

#include <functional>

#include "base/failure.h"
#include "import/run_events.h"

namespace paytrans {

// The one run a start of the program performs (start-up included in batch
// mode), reporting RunStarted and PassDone to the events it is given. Throws
// an exception, normally Failure, whose what() is the message for the user
// when the run fails. May be called on a thread other than the caller's.
using RunJob = std::function<void(RunEvents&)>;

// How a run ended.
struct RunEnd {
  bool succeeded = false;
  FailureKind failureKind = FailureKind::kOther;  // of a run that failed (see FailureKindOf)

  // The program's exit code after it (see exit_status.h).
  int ExitCode() const;
};

// Performs `job` and reports how it ended: RunFinished when it returns,
// RunFailed with the exception's message when it throws (kUnknownErrorMessage
// for an exception not derived from std::exception). The one place where a
// failed run is caught.
RunEnd PerformRun(const RunJob& job, RunEvents& events);

}  // namespace paytrans
