#pragma once

// The rejected documents of a run as an Excel workbook, which the window
// saves when asked.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "import/run_summary.h"
#include "presentation/number_convention.h"
#include "presentation/workbook.h"  // CanSaveWorkbooks

namespace paytrans {

// Writes the rejected documents of `summary` to `file` as a workbook of one
// sheet, replacing the file in one step: a bold row of
// RejectedDocumentTitles, then a row a document, the cells as WorkbookBytes
// writes them (amounts numbers, dates dates in the order of `numbers`,
// document numbers of plain digits whole numbers). Each column is as wide as
// its widest text as shown. Returns the error message in the user's
// language, empty on success; CanSaveWorkbooks tells whether this build
// writes workbooks at all.
std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path& file, const RunSummary& summary,
                                          const NumberConvention& numbers);

// SaveRejectedDocumentsWorkbook with the rows PickedRows gives for `rows`:
// the rows in the order the window shows them.
std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path& file, const RunSummary& summary,
                                          const NumberConvention& numbers, const std::vector<std::size_t>& rows);

}  // namespace paytrans
