#pragma once

#include <string>

#include "import/run_summary.h"
#include "presentation/number_convention.h"

namespace paytrans {

// The counts of a run in one line, as batch mode prints it after "Готово!!!"
// and the window shows it under the status: "Imported documents: 3 (lines:
// 7). Rejected documents: 1. Orphan lines removed: 0."
std::string SummaryText(const RunSummary& summary);

// A line for each rejected document, in the user's language: "Rejected:
// document <number> of <date>, amount <amount>: <error>", the date and the
// amount written as `numbers` has them on screen (DateText, AmountText
// grouped: "1 234 567,89"), each line ending in a line break; empty when
// none was rejected.
std::string RejectedDocumentsText(const RunSummary& summary, const NumberConvention& numbers);

}  // namespace paytrans
