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
                                          const NumberConvention& numbers) {
  try {
    WorkbookSheet sheet{Translated(kSheetName),
                        RejectedDocumentTitles(),
                        RejectedDocumentColumnKinds(),
                        RejectedDocumentRows(summary),
                        RejectedDocumentRows(summary, numbers, DigitGrouping::kGrouped),
                        numbers};
    ReplaceFile(file, {WorkbookBytes(sheet, file)});
    return {};
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  }
}

}  // namespace paytrans
