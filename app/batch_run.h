#pragma once

#include <ostream>

#include "run_record/run_job.h"

namespace paytrans {

// Performs `job` once without a window. Prints "Ждите!!!" on `out` when the
// run starts and "Готово!!!" when it has finished, one a line, followed by the
// run's SummaryText once it has checked its documents; when the job
// fails, prints its message with the full-stop rule of ErrorText on `err`.
// Amounts and dates are written as the window shows them in the user's
// language (RejectedDocumentsText). Returns the exit code of how the run
// ended (RunEnd::ExitCode): 0 after success, kExitTryLater (75) when the
// target or the files were busy or unreachable, 1 after any other error.
int RunBatch(const RunJob& job, std::ostream& out, std::ostream& err);

}  // namespace paytrans
