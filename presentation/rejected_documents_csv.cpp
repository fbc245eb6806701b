#include "presentation/rejected_documents_csv.h"

#include <exception>

#include "files/whole_file.h"
#include "presentation/csv_text.h"
#include "presentation/error_text.h"
#include "presentation/rejected_documents.h"

namespace paytrans {

std::string RejectedDocumentsCsv(const RunSummary& summary) {
  std::string csv(kByteOrderMark);
  csv += CsvRow(RejectedDocumentCsvNames());
  for (const RejectedDocumentRow& row : RejectedDocumentRows(summary)) csv += CsvRow(row);
  return csv;
}

std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary) {
  try {
    ReplaceFile(file, {RejectedDocumentsCsv(summary)});
    return {};
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  }
}

}  // namespace paytrans
