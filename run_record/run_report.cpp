/*
 * Turns the outcome of one run into a report, as CSV, a workbook or JSON Lines, and writes it out.
 * WriteReport takes the format from the file's extension and builds the text before it replaces or
 * appends to anything. The CSV and the workbook share ReportTitles and ReportRows, so their cells
 * agree; the JSON Lines are built separately but with the same helpers for outcome, target ID and
 * error. DocumentsImported decides in all of them whether a document's own result counts or the
 * run's failure overrides it.
 */
#include "run_record/run_report.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "files/whole_file.h"
#include "presentation/csv_text.h"
#include "presentation/workbook.h"
#include "run_record/json_text.h"

namespace paytrans {

namespace {

constexpr const char* kNotWrittenInto = PAYTRANS_TEXT("The report could not be written into %1.");

// The end of the run goes before the document's own flag: with `imported` set, a document is still
// "not imported" when the run failed before its commit.
const char* OutcomeName(const DocumentOutcome& document, const RunOutcome& outcome) {
  if (!DocumentsImported(outcome)) return "not imported";
  return document.imported ? "imported" : "rejected";
}

// The error a report gives a document: its own, or the failure of a run that
// imported nothing.
std::string ReportedError(const DocumentOutcome& document, const RunOutcome& outcome) {
  // A document's own error wins even in a failed run; only one without an error takes over the
  // run's failure. DocumentsImported is false only when a failure is set, so the empty fallback
  // below is never what a document gets.
  if (!document.error.empty() || DocumentsImported(outcome)) return ShownError(document);
  return outcome.failure.value_or("");
}

// The new ID counts as a target ID only once the document is in the target. For a rejected
// document this is empty, though the report still shows newId in its own column.
std::string TargetId(const DocumentOutcome& document, const RunOutcome& outcome) {
  return document.imported && DocumentsImported(outcome) ? document.newId : std::string();
}

// The counts of the run's last JSON line, each after a comma.
std::string JsonCounts(const RunSummary& s) {
  return ",\"imported_documents\":" + std::to_string(s.importedDocuments) +
         ",\"imported_lines\":" + std::to_string(s.importedLines) +
         ",\"rejected_documents\":" + std::to_string(s.rejectedDocuments) +
         ",\"orphan_lines_removed\":" + std::to_string(s.orphanLinesRemoved) +
         ",\"lines_held_back\":" + std::to_string(s.linesHeldBack) +
         ",\"recalled_rows_deleted\":" + std::to_string(s.recalledRowsDeleted);
}

const char* LeftLineOutcome(const LeftLine& line) { return line.heldBack ? "line held back" : "orphan line removed"; }

// What the report says of a line left without a document.
std::string LeftLineText(const LeftLine& line) {
  // The table has no columns for these values, so they share the error cell; LeftLineJson gives
  // them as separate fields.
  return "detail.DBF row " + std::to_string(line.row) + ", RECORDIND " + line.recordInd + ", SUMMA " + line.summa +
         ", NOTE " + line.note;
}

// Whether `file` is a pipe, a device, a terminal, or one of the program's
// own descriptors by name (/dev/stdout, /dev/fd/1): those are written into,
// not replaced.
bool IsWrittenInto(const std::filesystem::path& file) {
  const std::string name = file.generic_string();
  // Names are tested before the file's status: /dev/stdout sent to a regular file has the status
  // of that file, and would otherwise be replaced.
  for (const char* descriptors : {"/dev/stdout", "/dev/stderr", "/dev/fd/", "/proc/self/fd/"})
    if (name.rfind(descriptors, 0) == 0) return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace

// True without a summary too, as after a finished run that set none, so callers must test
// `summary` before they read documents.
bool DocumentsImported(const RunOutcome& outcome) { return !outcome.failure || outcome.committed; }

const char* RunOutcomeName(const RunOutcome& outcome) {
  if (!outcome.failure) return "finished";
  return outcome.committed ? "failed after the commit" : "failed";
}

std::string LeftLineJson(const LeftLine& line) {
  // No line break at the end: ReportJsonLines adds it.
  return "{\"line_row\":" + std::to_string(line.row) + ",\"line_id\":" + JsonString(line.id) +
         ",\"recordind\":" + JsonString(line.recordInd) + ",\"summa\":" + JsonString(line.summa) +
         ",\"note\":" + JsonString(line.note) + ",\"outcome\":" + JsonString(LeftLineOutcome(line)) + "}";
}

std::vector<std::string> ReportTitles() {
  // The order binds: ReportRows fills its cells, and ReportWorkbook lists its column kinds, by
  // these six positions.
  return {"exchange id", "new id", "document", "outcome", "target id", "error"};
}

std::vector<std::vector<std::string>> ReportRows(const RunOutcome& outcome) {
  std::vector<std::vector<std::string>> rows;
  if (outcome.summary) {
    for (const DocumentOutcome& d : outcome.summary->documents)
      rows.push_back({d.exchangeId, d.newId, d.docNumber, OutcomeName(d, outcome), TargetId(d, outcome),
                      ReportedError(d, outcome)});
    if (DocumentsImported(outcome))
      for (const LeftLine& line : outcome.summary->leftLines)
        rows.push_back({line.id, "", "", LeftLineOutcome(line), "", LeftLineText(line)});
  }
  // A run that failed before its commit but has a summary gets no row here, because ReportedError
  // already gives the failure to documents without an error of their own.
  if (outcome.failure && (!outcome.summary || outcome.committed))
    rows.push_back({"", "", "", RunOutcomeName(outcome), "", *outcome.failure});
  return rows;
}

std::string ReportCsv(const RunOutcome& outcome) {
  // The mark has to be the very first bytes, since spreadsheet programs look for it only there to
  // tell the encoding.
  std::string csv(kByteOrderMark);
  csv += CsvRow(ReportTitles());
  for (const std::vector<std::string>& row : ReportRows(outcome)) csv += CsvRow(row);
  return csv;
}

std::string ReportWorkbook(const RunOutcome& outcome, const std::filesystem::path& file) {
  const WorkbookSheet sheet{"report",
                            ReportTitles(),
                            {ColumnKind::kIdentifier, ColumnKind::kIdentifier, ColumnKind::kIdentifier,
                             ColumnKind::kText, ColumnKind::kIdentifier, ColumnKind::kText},
                            ReportRows(outcome),
                            {},
                            EnglishNumbers()};
  return WorkbookBytes(sheet, file);
}

std::string ReportJsonLines(const RunOutcome& outcome) {
  std::string lines;
  if (outcome.summary) {
    for (const DocumentOutcome& d : outcome.summary->documents) {
      lines += "{\"exchange_id\":" + JsonString(d.exchangeId) + ",\"new_id\":" + JsonString(d.newId) +
               ",\"document\":" + JsonString(d.docNumber) + ",\"outcome\":" + JsonString(OutcomeName(d, outcome)) +
               ",\"target_id\":" + JsonString(TargetId(d, outcome)) +
               ",\"error\":" + JsonString(ReportedError(d, outcome)) + "}\n";
    }
    if (DocumentsImported(outcome))
      for (const LeftLine& line : outcome.summary->leftLines) lines += LeftLineJson(line) + "\n";
  }
  // The object stays open here; each of the two returns below closes it, with or without the
  // counts.
  const std::string run = "{\"run\":" + JsonString(RunOutcomeName(outcome));
  const std::string error = outcome.failure ? ",\"error\":" + JsonString(*outcome.failure) : "";
  if (!DocumentsImported(outcome)) return lines + run + error + "}\n";
  // Stands in for a missing summary, so that the line has the same count keys either way.
  static const RunSummary kNothingChecked;
  return lines + run + JsonCounts(outcome.summary ? *outcome.summary : kNothingChecked) + error + "}\n";
}

void WriteReport(const std::filesystem::path& file, const RunOutcome& outcome) {
  // Lower case makes Report.XLSX a workbook too. A name without an extension, such as /dev/stdout,
  // ends up as CSV.
  const std::string extension = AsciiLower(file.extension().string());
  const bool json = extension == ".jsonl" || extension == ".json";
  const std::string text = extension == ".xlsx" ? ReportWorkbook(outcome, file)
                           : json               ? ReportJsonLines(outcome)
                                                : ReportCsv(outcome);
  // The report holds every document's number and error: its owner's alone.
  if (!IsWrittenInto(file)) return ReplaceFile(file, {text}, NewFileAccess::kOwnerOnly);
  // A file put in its place would reach no reader; appended to, a standard
  // output sent to a file keeps what the run printed.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
  // Without the flush, a failure to write the last buffered bytes would show only in the
  // destructor, which reports nothing. The one test after it also catches a file that did not
  // open, as the stream stays failed from then on.
  out.flush();
  if (!out) throw Failure(Message::Of(kNotWrittenInto, file));
}

}  // namespace paytrans
