// The stand-in for rejected_documents_workbook.cpp in a build without
// libxlsxwriter.
#include "base/message.h"
#include "presentation/rejected_documents_workbook.h"

namespace paytrans {

namespace {

constexpr const char* kNoWorkbooks =
    PAYTRANS_TEXT("This build of paytrans cannot save workbooks; save as CSV instead.");

}  // namespace

bool CanSaveWorkbooks() { return false; }

std::string SaveRejectedDocumentsWorkbook(const std::filesystem::path&, const RunSummary&, const NumberConvention&) {
  return Translated(kNoWorkbooks);
}

}  // namespace paytrans
