#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "import/run_summary.h"

namespace paytrans {

// How one run ended, for its report: the documents it checked (none when it
// failed before validation was done) and, for a failed run, the failure.
struct RunOutcome {
  std::optional<RunSummary> summary;
  std::optional<std::string> failure;
  // The run failed after its documents were committed to the target: they
  // are imported, and the next start finishes the exchange files.
  bool committed = false;
  // Of a failed run: what kind of failure it was (see FailureKindOf).
  FailureKind failureKind = FailureKind::kOther;
};

// Whether the documents the run checked and took are in the target: after a
// run that finished, and after one that failed after its commit.
bool DocumentsImported(const RunOutcome& outcome);

// How the run ended, in the report's and the log's words: "finished",
// "failed", or "failed after the commit".
const char* RunOutcomeName(const RunOutcome& outcome);

// The report of a run: every document with its exchange ID before and after
// renumbering, its number, its outcome ("imported", "rejected", or "not
// imported" after a run that failed before its commit), the target ID it got
// and the error text. ReportCsv gives CSV (see presentation/csv_text.h), the
// failure of a run that checked no document, or that failed after its
// commit, as a last row of outcome "failed" or "failed after the commit".
// ReportJsonLines gives one JSON object a line, the documents first and a
// last line for the run ({"run":"finished",...counts},
// {"run":"failed","error":...}, or {"run":"failed after the commit",
// ...counts,"error":...}).
std::string ReportCsv(const RunOutcome& outcome);

// The report's columns and rows as ReportCsv has them, a cell a string:
// "exchange id", "new id", "document", "outcome", "target id", "error".
std::vector<std::string> ReportTitles();
std::vector<std::vector<std::string>> ReportRows(const RunOutcome& outcome);

// The report as an Excel workbook of one sheet, the rows of ReportCsv (see
// WorkbookBytes: identifiers of plain digits are numbers, the rest text).
// Throws Failure naming `file` when it cannot be made, as in a build that
// writes no workbooks.
std::string ReportWorkbook(const RunOutcome& outcome, const std::filesystem::path& file);

// A line left without a document (see LeftLine) as one JSON object:
// line_row, line_id, recordind, summa, note, and outcome "orphan line
// removed" or "line held back".
std::string LeftLineJson(const LeftLine& line);
std::string ReportJsonLines(const RunOutcome& outcome);

// Writes the report of `outcome` to `file`, as JSON Lines when its name ends
// in .jsonl or .json, as a workbook when it ends in .xlsx and as CSV
// otherwise, replacing a regular file in one
// step (a reader sees the old report or the new one, never a part), and
// appending to a pipe, a device, a terminal or a descriptor by name
// (/dev/stdout, /dev/fd/N). Throws Failure
// naming the file when it cannot be written.
void WriteReport(const std::filesystem::path& file, const RunOutcome& outcome);

}  // namespace paytrans
