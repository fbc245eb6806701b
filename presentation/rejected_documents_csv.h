#pragma once

// The rejected documents of a run as a CSV file, which the window saves when
// asked.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "import/run_summary.h"
#include "presentation/number_convention.h"

namespace paytrans {

// The rejected documents of `summary` as CSV (see csv_text.h) that a
// spreadsheet of the locale of `numbers` opens into columns of numbers and
// dates: a row of RejectedDocumentTitles first, then RejectedDocumentRows in
// `numbers` without digit groups, the fields separated by its field
// separator.
std::string RejectedDocumentsCsv(const RunSummary& summary, const NumberConvention& numbers);

// RejectedDocumentsCsv with the rows PickedRows gives for `rows`: the rows
// in the order the window shows them.
std::string RejectedDocumentsCsv(const RunSummary& summary, const NumberConvention& numbers,
                                 const std::vector<std::size_t>& rows);

// Writes RejectedDocumentsCsv(summary, numbers) to `file`, replacing the file
// in one step. Returns the error message in the user's language, empty on
// success.
std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary,
                                     const NumberConvention& numbers);

// SaveRejectedDocumentsCsv of RejectedDocumentsCsv(summary, numbers, rows).
std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary,
                                     const NumberConvention& numbers, const std::vector<std::size_t>& rows);

}  // namespace paytrans
