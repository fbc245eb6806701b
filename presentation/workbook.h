#pragma once

// One sheet of cells as an Excel workbook (.xlsx), for the rejected
// documents the window saves and for a run's report. Written with
// libxlsxwriter where the build has it.

#include <filesystem>
#include <string>
#include <vector>

#include "presentation/number_convention.h"
#include "presentation/rejected_documents.h"

namespace paytrans {

// Whether this build writes workbooks. The Linux build does; a build without
// libxlsxwriter (the Windows cross build) does not.
bool CanSaveWorkbooks();

// What a workbook's one sheet holds: a bold row of `titles`, kept in sight,
// then `rows`, each cell as the run summary holds it (amounts "1234567.89",
// dates DD.MM.YYYY), column by column of the kind `kinds` gives.
struct WorkbookSheet {
  std::string name;
  RejectedDocumentRow titles;
  std::vector<ColumnKind> kinds;
  std::vector<RejectedDocumentRow> rows;
  // The cells as a person reads them (grouped amounts, dates in `numbers`),
  // which size the columns: each is as wide as its widest text. Empty: the
  // rows themselves.
  std::vector<RejectedDocumentRow> shown;
  NumberConvention numbers;
};

// The bytes of a workbook of `sheet`. Amounts are numbers shown with two
// decimals (#,##0.00, which a spreadsheet shows with its locale's
// separators), dates are dates shown in the order of `numbers`, identifiers
// of plain digits (no leading zero, at most 15 digits) are whole numbers;
// every other cell is text, and so is an amount or a date that cannot be
// read, an amount of more than 15 digits (more than a spreadsheet's number
// holds) and a date before 1900. Every number in the file is written with a
// decimal point, whatever the locale the program runs in. Throws Failure
// "The workbook <file's name> could not be written: ..." when the workbook
// cannot be made, and when this build writes none.
std::string WorkbookBytes(const WorkbookSheet& sheet, const std::filesystem::path& file);

}  // namespace paytrans
