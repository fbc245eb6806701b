#include "presentation/rejected_documents_csv.h"

#include <exception>

#include "files/whole_file.h"
#include "presentation/csv_text.h"
#include "presentation/error_text.h"
#include "presentation/rejected_documents.h"

namespace paytrans {

std::string RejectedDocumentsCsv(const RunSummary& summary, const NumberConvention& numbers) {
  const CsvDialect dialect{numbers.fieldSeparator, numbers.decimalSeparator};
  std::string csv(kByteOrderMark);
  csv += CsvRow(RejectedDocumentTitles(), dialect);
  for (const RejectedDocumentRow& row : RejectedDocumentRows(summary, numbers, DigitGrouping::kPlain))
    csv += CsvRow(row, dialect);
  return csv;
}

std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary,
                                     const NumberConvention& numbers) {
  try {
    ReplaceFile(file, {RejectedDocumentsCsv(summary, numbers)});
    return {};
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  }
}

}  // namespace paytrans
