#pragma once

// The rejected documents of a run as a CSV file, which the window saves when
// asked.

#include <filesystem>
#include <string>

#include "import/run_summary.h"

namespace paytrans {

// The rejected documents of `summary` as CSV (see csv_text.h), a header row of
// RejectedDocumentCsvNames first, then RejectedDocumentRows.
std::string RejectedDocumentsCsv(const RunSummary& summary);

// Writes RejectedDocumentsCsv(summary) to `file`, replacing the file in one
// step. Returns the error message in the user's language, empty on success.
std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary);

}  // namespace paytrans
