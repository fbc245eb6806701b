// The stand-in for workbook.cpp in a build without libxlsxwriter.
#include "base/failure.h"
#include "presentation/workbook.h"

namespace paytrans {

namespace {

constexpr const char* kNoWorkbooks =
    PAYTRANS_TEXT("This build of paytrans cannot save workbooks; save as CSV instead.");

}  // namespace

bool CanSaveWorkbooks() { return false; }

std::string WorkbookBytes(const WorkbookSheet&, const std::filesystem::path&) {
  throw Failure(Message::Of(kNoWorkbooks));
}

}  // namespace paytrans
