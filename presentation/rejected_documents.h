#pragma once

// The documents a run rejected as a table, as every window shows it and
// copies it: one row a document, in the run's order, of the columns
// document number, date, amount, recipient, error, and for an error a line
// gave its document, the line and its code.

#include <string>
#include <vector>

#include "import/run_summary.h"

namespace paytrans {

// A row's cells, one a column.
using RejectedDocumentRow = std::vector<std::string>;

// The columns' titles in the user's language: "Document", "Date", "Amount",
// "Recipient", "Error", "Line", "Line code".
RejectedDocumentRow RejectedDocumentTitles();

// The columns' names in the CSV, which stay English: "document", "date",
// "amount", "recipient", "error", "line", "line code".
RejectedDocumentRow RejectedDocumentCsvNames();

// The documents of `summary` that were not imported, a row each.
std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary);

// The titles and the rows of `summary` as tab-separated lines, each ending in
// a line break, which spreadsheet programs paste into cells. A tab or a line
// break inside a cell becomes a blank, since it would split the cell.
std::string RejectedDocumentsTabText(const RunSummary& summary);

}  // namespace paytrans
