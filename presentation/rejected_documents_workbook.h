#pragma once

// The rejected documents of a run as an Excel workbook, which the window
// saves when asked. Written with libxlsxwriter where the build has it.

#include <filesystem>
#include <string>

#include "import/run_summary.h"
#include "presentation/number_convention.h"

namespace paytrans {

// Whether this build writes workbooks. The Linux build does; a build without
// libxlsxwriter (the Windows cross build) does not, and saves CSV alone.
bool CanSaveWorkbooks();

// Writes the rejected documents of `summary` to `file` as a workbook of one
// sheet, replacing the file in one step: a bold row of
// RejectedDocumentTitles, then a row a document. Amounts are numbers shown
// with two decimals (#,##0.00, which a spreadsheet shows with its locale's
// separators), dates are dates shown in the order of `numbers`, every other
// cell is text; an amount or a date that cannot be read, an amount of more
// than 15 digits (more than a spreadsheet's number holds) and a date before
// 1900 stay text. Each column is as wide as its widest text. Returns the
// error message in the user's language, empty on success.
std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path& file, const RunSummary& summary,
                                          const NumberConvention& numbers);

}  // namespace paytrans
