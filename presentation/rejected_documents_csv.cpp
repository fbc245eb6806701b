/*
 * Turns the rejected rows into CSV text and saves it. Both forms of RejectedDocumentsCsv prepare
 * plain, ungrouped rows and leave the joining to CsvOf; both save functions build the whole text
 * first and pass it to Saved, which turns a failed write into a message.
 */
#include "presentation/rejected_documents_csv.h"

#include <exception>

#include "files/whole_file.h"
#include "presentation/csv_text.h"
#include "presentation/error_text.h"
#include "presentation/rejected_documents.h"

namespace paytrans {

namespace {

std::string CsvOf(const std::vector<RejectedDocumentRow>& rows, const NumberConvention& numbers) {
  // The dialect comes from the same convention the cells were written with, so the separators
  // match the amounts.
  const CsvDialect dialect{numbers.fieldSeparator, numbers.decimalSeparator};
  // The byte order mark has to come first in the file; spreadsheets tell by it that the text is
  // UTF-8.
  std::string csv(kByteOrderMark);
  csv += CsvRow(RejectedDocumentTitles(), dialect);
  for (const RejectedDocumentRow& row : rows) csv += CsvRow(row, dialect);
  return csv;
}

std::string Saved(const std::filesystem::path& file, const std::string& csv) {
  // Covers the writing only: the text was built before the call, so an exception from building it
  // reaches the caller.
  try {
    ReplaceFile(file, {csv});
    return {};
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  }
}

}  // namespace

std::string RejectedDocumentsCsv(const RunSummary& summary, const NumberConvention& numbers) {
  return CsvOf(RejectedDocumentRows(summary, numbers, DigitGrouping::kPlain), numbers);
}

std::string RejectedDocumentsCsv(const RunSummary& summary, const NumberConvention& numbers,
                                 const std::vector<std::size_t>& rows) {
  return CsvOf(PickedRows(RejectedDocumentRows(summary, numbers, DigitGrouping::kPlain), rows), numbers);
}

std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary,
                                     const NumberConvention& numbers) {
  return Saved(file, RejectedDocumentsCsv(summary, numbers));
}

std::string SaveRejectedDocumentsCsv(const std::filesystem::path& file, const RunSummary& summary,
                                     const NumberConvention& numbers, const std::vector<std::size_t>& rows) {
  return Saved(file, RejectedDocumentsCsv(summary, numbers, rows));
}

}  // namespace paytrans
