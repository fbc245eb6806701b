#include "run_record/run_job.h"

#include <exception>
#include <string>

#include "presentation/error_text.h"
#include "run_record/exit_status.h"

namespace paytrans {

int RunEnd::ExitCode() const { return succeeded ? kExitImported : ExitCodeOf(failureKind); }

RunEnd PerformRun(const RunJob& job, RunEvents& events) {
  std::string failure;
  RunEnd end;
  try {
    job(events);
    events.RunFinished();
    end.succeeded = true;
    return end;
  } catch (...) {
    failure = EscapedErrorMessage(std::current_exception());
    end.failureKind = FailureKindOf(std::current_exception());
  }
  // Reported outside the handler, so that the front end's reaction (a modal
  // box, say) does not run while the exception is still alive.
  events.RunFailed(failure);
  return end;
}

}  // namespace paytrans
