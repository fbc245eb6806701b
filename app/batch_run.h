#pragma once

#include <ostream>

#include "run_record/run_job.h"

namespace paytrans {

// Performs `job` once without a window. Prints "Ждите!!!" on `out` when the
// run starts and "Готово!!!" when it has finished, one a line, followed by the
// run's SummaryText once it has checked its documents; when the job
// fails, prints its message with the full-stop rule of ErrorText on `err`.
// Returns the exit code: 0 after success, 1 after an error.
int RunBatch(const RunJob& job, std::ostream& out, std::ostream& err);

}  // namespace paytrans
