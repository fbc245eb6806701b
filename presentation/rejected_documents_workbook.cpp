/*
 * Gathers the rejected rows into a one-sheet workbook and replaces the file with its bytes. The
 * form without indices lists every row and calls the other.
 */
#include "presentation/rejected_documents_workbook.h"

#include <exception>

#include "base/message.h"
#include "files/whole_file.h"
#include "presentation/error_text.h"
#include "presentation/rejected_documents.h"
#include "presentation/workbook.h"

namespace paytrans {

namespace {

constexpr const char* kSheetName = PAYTRANS_TEXT("Rejected documents");

}  // namespace

std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path& file, const RunSummary& summary,
                                          const NumberConvention& numbers, const std::vector<std::size_t>& rows) {
  try {
    // The rows go in twice: as held, for the cell values, and grouped as on screen, for the column
    // widths. Both are picked with the same `rows`, so they stay in step.
    WorkbookSheet sheet{Translated(kSheetName),
                        RejectedDocumentTitles(),
                        RejectedDocumentColumnKinds(),
                        PickedRows(RejectedDocumentRows(summary), rows),
                        PickedRows(RejectedDocumentRows(summary, numbers, DigitGrouping::kGrouped), rows),
                        numbers};
    // The bytes are complete before ReplaceFile is called, so a failure in building them leaves
    // `file` untouched.
    ReplaceFile(file, {WorkbookBytes(sheet, file)});
    return {};
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  }
}

std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path& file, const RunSummary& summary,
                                          const NumberConvention& numbers) {
  // Sized by the rejected rows, not by all the documents of the run: three rejected give {0, 1,
  // 2}.
  std::vector<std::size_t> all(RejectedDocumentRows(summary).size());
  for (std::size_t row = 0; row < all.size(); ++row) all[row] = row;
  return SaveRejectedDocumentsWorkbook(file, summary, numbers, all);
}

}  // namespace paytrans
