#pragma once

#include <ostream>

#include "app/run_job.h"

namespace paytrans {

// Performs `job` once without a window. Prints each status the run sets
// ("Ждите!!!") on `out`, one a line, skipping a repeat of the line just
// printed, and ends with "Готово!!!" on success. On an exception prints its
// message with the full-stop rule of ErrorText on `err`. Returns the exit
// code: 0 after success, 1 after an error.
int RunBatch(const RunJob& job, std::ostream& out, std::ostream& err);

}  // namespace paytrans
