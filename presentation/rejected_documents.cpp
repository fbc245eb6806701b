/*
 * Builds the table of rejected documents from one array of column descriptions, so that titles,
 * kinds, long-text flags and cells agree on what a column index means. Rows are first taken from
 * the summary as held, then rewritten for a locale, then picked by index, and last joined into
 * tab-separated text. Rewriting neither drops nor moves a row, so an index found on the held rows
 * names the same document in the rewritten ones.
 */
#include "presentation/rejected_documents.h"

#include <algorithm>
#include <array>

#include "base/message.h"

namespace paytrans {

namespace {

// %1 takes the date; the suffix is appended after translation and so is no part of the translated
// text.
constexpr const char* kFileName = PAYTRANS_TEXT("Rejected documents %1");

// The one table of the columns: every view, copy and file takes its columns
// from here.
struct Column {
  const char* title;  // a template, translated when shown
  // A pointer to a member, so that one loop can read a different field of the document for each
  // column.
  std::string DocumentOutcome::*cell;
  ColumnKind kind;
  bool longText = false;
};

// The order here is the order of the columns everywhere. The size has to match the entries: with
// too few, the last columns would have a null title and a null member pointer.
constexpr std::array<Column, 7> kColumns = {{
    {PAYTRANS_TEXT("Document"), &DocumentOutcome::docNumber, ColumnKind::kIdentifier},
    {PAYTRANS_TEXT("Date"), &DocumentOutcome::date, ColumnKind::kDate},
    {PAYTRANS_TEXT("Amount"), &DocumentOutcome::amount, ColumnKind::kAmount},
    {PAYTRANS_TEXT("Recipient"), &DocumentOutcome::recipient, ColumnKind::kText, true},
    {PAYTRANS_TEXT("Error"), &DocumentOutcome::error, ColumnKind::kText, true},
    {PAYTRANS_TEXT("Line in detail.DBF"), &DocumentOutcome::failedLine, ColumnKind::kIdentifier},
    {PAYTRANS_TEXT("Line code"), &DocumentOutcome::failedCode, ColumnKind::kText},
}};

std::string CellText(const std::string& cell, ColumnKind kind, const NumberConvention& numbers,
                     DigitGrouping grouping) {
  switch (kind) {
    case ColumnKind::kAmount:
      return AmountText(cell, numbers, grouping);
    case ColumnKind::kDate:
      return DateText(cell, numbers);
    case ColumnKind::kText:
    // Identifiers are returned as held, so a document number keeps its leading zeros and gets no
    // digit groups.
    case ColumnKind::kIdentifier:
      break;
  }
  return cell;
}

std::string TabSeparatedLine(const RejectedDocumentRow& cells) {
  std::string line;
  const char* separator = "";
  // Each cell is copied, since the replacements below change it.
  for (std::string cell : cells) {
    std::replace(cell.begin(), cell.end(), '\t', ' ');
    std::replace(cell.begin(), cell.end(), '\n', ' ');
    line += separator + cell;
    // Set only after the first cell, so the line does not start with a tab: "a" and "b" give
    // "a\tb\n".
    separator = "\t";
  }
  return line + "\n";
}

}  // namespace

RejectedDocumentRow RejectedDocumentTitles() {
  RejectedDocumentRow titles;
  for (const Column& column : kColumns) titles.push_back(Translated(column.title));
  return titles;
}

std::vector<ColumnKind> RejectedDocumentColumnKinds() {
  std::vector<ColumnKind> kinds;
  for (const Column& column : kColumns) kinds.push_back(column.kind);
  return kinds;
}

std::string RejectedDocumentsFileName(const std::string& date, const std::string& suffix) {
  return Message::Of(kFileName, date).Localized() + suffix;
}

std::vector<bool> RejectedDocumentLongColumns() {
  std::vector<bool> longColumns;
  for (const Column& column : kColumns) longColumns.push_back(column.longText);
  return longColumns;
}

std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary) {
  std::vector<RejectedDocumentRow> rows;
  for (const DocumentOutcome& document : summary.documents) {
    // Row indices therefore count rejected documents only: if the first of three documents was
    // imported, the other two are rows 0 and 1.
    if (document.imported) continue;
    RejectedDocumentRow& row = rows.emplace_back();
    // The error column is recognised by its member pointer and goes through ShownError; the other
    // columns copy their field.
    for (const Column& column : kColumns)
      row.push_back(column.cell == &DocumentOutcome::error ? ShownError(document) : document.*column.cell);
  }
  return rows;
}

std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary, const NumberConvention& numbers,
                                                      DigitGrouping grouping) {
  std::vector<RejectedDocumentRow> rows = RejectedDocumentRows(summary);
  // Indexing by kColumns relies on the other overload having pushed one cell for each column.
  for (RejectedDocumentRow& row : rows)
    for (std::size_t column = 0; column < kColumns.size(); ++column)
      row[column] = CellText(row[column], kColumns[column].kind, numbers, grouping);
  return rows;
}

std::vector<RejectedDocumentRow> PickedRows(const std::vector<RejectedDocumentRow>& all,
                                            const std::vector<std::size_t>& rows) {
  std::vector<RejectedDocumentRow> picked;
  // An index given twice gives its row twice. With three rows A, B and C, the indices {2, 0, 5}
  // give C, A.
  for (const std::size_t row : rows)
    if (row < all.size()) picked.push_back(all[row]);
  return picked;
}

std::string RejectedDocumentsTabText(const RunSummary& summary, const NumberConvention& numbers) {
  std::string text = TabSeparatedLine(RejectedDocumentTitles());
  for (const RejectedDocumentRow& row : RejectedDocumentRows(summary, numbers, DigitGrouping::kPlain))
    text += TabSeparatedLine(row);
  return text;
}

std::string RejectedDocumentsTabText(const RunSummary& summary, const NumberConvention& numbers,
                                     const std::vector<std::size_t>& rows) {
  // Empty `rows` gives the titles alone, whereas RowsToCopy takes an empty selection to mean all
  // the rows shown.
  std::string text = TabSeparatedLine(RejectedDocumentTitles());
  for (const RejectedDocumentRow& row : PickedRows(RejectedDocumentRows(summary, numbers, DigitGrouping::kPlain), rows))
    text += TabSeparatedLine(row);
  return text;
}

}  // namespace paytrans
