#pragma once

// The order of the rejected documents when the user sorts them by a column,
// the same in every window: amounts and identifiers as numbers, dates as
// dates, other cells as text.

#include <cstddef>
#include <string>
#include <vector>

#include "presentation/rejected_documents.h"

namespace paytrans {

// Whether the cell `mine` goes before `theirs` in a column of `kind`, both
// as the run summary holds them (RejectedDocumentRows(summary)): numbers
// ("1234567.89", "-0.5", "12") and dates (DD.MM.YYYY) by value, text by its
// bytes. A cell that cannot be read as its column's kind goes after those
// that can, so that the order stays one order whatever the mix; cells of
// equal value are ordered by their text.
bool CellGoesBefore(ColumnKind kind, const std::string& mine, const std::string& theirs);

// The indices of `rows` (cells as the run summary holds them) in the order of
// their cells in `column`, of `kind`: ascending, or descending, the reverse.
// Rows of equal cells keep their order.
std::vector<std::size_t> RowOrder(const std::vector<RejectedDocumentRow>& rows, std::size_t column, ColumnKind kind,
                                  bool ascending);

// The rows Copy and Ctrl+C give: of `shown` (the rows' indices in the order
// the window shows them) those in `selected`, in the order shown; all of
// `shown` when `selected` is empty.
std::vector<std::size_t> RowsToCopy(const std::vector<std::size_t>& shown, const std::vector<std::size_t>& selected);

}  // namespace paytrans
