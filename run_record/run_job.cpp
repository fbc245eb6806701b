#include "run_record/run_job.h"

#include <exception>
#include <string>

#include "presentation/error_text.h"

namespace paytrans {

bool PerformRun(const RunJob& job, RunEvents& events) {
  std::string failure;
  try {
    job(events);
    events.RunFinished();
    return true;
  } catch (...) {
    failure = EscapedErrorMessage(std::current_exception());
  }
  // Reported outside the handler, so that the front end's reaction (a modal
  // box, say) does not run while the exception is still alive.
  events.RunFailed(failure);
  return false;
}

}  // namespace paytrans
