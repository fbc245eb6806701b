#include "presentation/rejected_documents.h"

#include <algorithm>
#include <array>

#include "base/message.h"

namespace paytrans {

namespace {

struct Column {
  const char* title;    // a template, translated when shown
  const char* csvName;  // never translated
  std::string DocumentOutcome::*cell;
};

constexpr std::array<Column, 7> kColumns = {{
    {PAYTRANS_TEXT("Document"), "document", &DocumentOutcome::docNumber},
    {PAYTRANS_TEXT("Date"), "date", &DocumentOutcome::date},
    {PAYTRANS_TEXT("Amount"), "amount", &DocumentOutcome::amount},
    {PAYTRANS_TEXT("Recipient"), "recipient", &DocumentOutcome::recipient},
    {PAYTRANS_TEXT("Error"), "error", &DocumentOutcome::error},
    {PAYTRANS_TEXT("Line"), "line", &DocumentOutcome::failedLine},
    {PAYTRANS_TEXT("Line code"), "line code", &DocumentOutcome::failedCode},
}};

std::string TabSeparatedLine(const RejectedDocumentRow& cells) {
  std::string line;
  const char* separator = "";
  for (std::string cell : cells) {
    std::replace(cell.begin(), cell.end(), '\t', ' ');
    std::replace(cell.begin(), cell.end(), '\n', ' ');
    line += separator + cell;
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

RejectedDocumentRow RejectedDocumentCsvNames() {
  RejectedDocumentRow names;
  for (const Column& column : kColumns) names.push_back(column.csvName);
  return names;
}

std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary) {
  std::vector<RejectedDocumentRow> rows;
  for (const DocumentOutcome& document : summary.documents) {
    if (document.imported) continue;
    RejectedDocumentRow& row = rows.emplace_back();
    for (const Column& column : kColumns) row.push_back(document.*column.cell);
  }
  return rows;
}

std::string RejectedDocumentsTabText(const RunSummary& summary) {
  std::string text = TabSeparatedLine(RejectedDocumentTitles());
  for (const RejectedDocumentRow& row : RejectedDocumentRows(summary)) text += TabSeparatedLine(row);
  return text;
}

}  // namespace paytrans
