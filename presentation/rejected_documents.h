#pragma once

// The documents a run rejected as a table, as every window shows it and
// copies it: one row a document, in the run's order, of the columns
// document number, date, amount, recipient, error, and for an error a line
// gave its document, the line and its code.

#include <cstddef>
#include <string>
#include <vector>

#include "import/run_summary.h"
#include "presentation/number_convention.h"

namespace paytrans {

// A row's cells, one a column.
using RejectedDocumentRow = std::vector<std::string>;

// What a column holds, which tells how its cells are written and sorted.
enum class ColumnKind {
  kText,
  kIdentifier,  // a number that names something (a document, a line): sorts as a number, written as text
  kAmount,      // an amount of money, "1234567.89" as the exchange files hold it
  kDate,        // a date, DD.MM.YYYY as the run summary holds it
};

// The columns' titles in the user's language: "Document", "Date", "Amount",
// "Recipient", "Error", "Line in detail.DBF", "Line code".
RejectedDocumentRow RejectedDocumentTitles();

// What each column holds, in the order of RejectedDocumentTitles.
std::vector<ColumnKind> RejectedDocumentColumnKinds();

// Whether each column holds long text (the recipient, the error), which a
// window narrows to fit its width, eliding it, and which takes the room the
// table gains; in the order of RejectedDocumentTitles.
std::vector<bool> RejectedDocumentLongColumns();

// The documents of `summary` that were not imported, a row each, every cell
// as the run summary holds it: amounts "1234567.89", dates DD.MM.YYYY.
std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary);

// RejectedDocumentRows with amounts and dates written in `numbers`
// (AmountText with `grouping`, DateText); every other cell as it is.
std::vector<RejectedDocumentRow> RejectedDocumentRows(const RunSummary& summary, const NumberConvention& numbers,
                                                      DigitGrouping grouping);

// Of `all` (RejectedDocumentRows), the rows `rows` names by their index
// there, in the order of `rows`: the rows as a window shows them, sorted or
// selected. An index past the end names no row.
std::vector<RejectedDocumentRow> PickedRows(const std::vector<RejectedDocumentRow>& all,
                                            const std::vector<std::size_t>& rows);

// The name a window offers when the rejected documents of a run on `date`
// (YYYY-MM-DD) are saved: "Отклонённые документы 2026-12-18" in Russian,
// then `suffix` (".xlsx", ".csv").
std::string RejectedDocumentsFileName(const std::string& date, const std::string& suffix);

// The titles and the rows of `summary` as tab-separated lines, each ending in
// a line break, which spreadsheet programs paste into cells: amounts and
// dates in `numbers`, without digit groups, so that a spreadsheet of that
// locale reads them as numbers and dates. A tab or a line break inside a
// cell becomes a blank, since it would split the cell.
std::string RejectedDocumentsTabText(const RunSummary& summary, const NumberConvention& numbers);

// RejectedDocumentsTabText with the rows PickedRows gives for `rows`.
std::string RejectedDocumentsTabText(const RunSummary& summary, const NumberConvention& numbers,
                                     const std::vector<std::size_t>& rows);

}  // namespace paytrans
