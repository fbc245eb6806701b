#pragma once

#include <functional>

#include "import/run_events.h"

namespace paytrans {

// The one run a start of the program performs (start-up included in batch
// mode), reporting RunStarted and PassDone to the events it is given. Throws
// an exception, normally Failure, whose what() is the message for the user
// when the run fails. May be called on a thread other than the caller's.
using RunJob = std::function<void(RunEvents&)>;

// Performs `job` and reports how it ended: RunFinished when it returns,
// RunFailed with the exception's message when it throws (kUnknownErrorMessage
// for an exception not derived from std::exception). The one place where a
// failed run is caught. Returns whether the job succeeded.
bool PerformRun(const RunJob& job, RunEvents& events);

}  // namespace paytrans
