/*
 * Builds one message for a row the target rejected, picking among six texts by whether the row's
 * file is known, whether the column is known and whether the reason is a value that is no number.
 * ColumnNamedIn works in the other direction: it searches an engine message for a column, in the
 * form RowRefusal takes.
 */
#include "target_database/row_refusal.h"

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kRefusedRow = PAYTRANS_TEXT("%1 did not take the row of %2, row %3 (ID %4, document %5): %6");
constexpr const char* kRefusedRowColumn =
    PAYTRANS_TEXT("%1 did not take the row of %2, row %3 (ID %4, document %5), column %6 (position %7): %8");
constexpr const char* kConversionRefused =
    PAYTRANS_TEXT("%1: %2, column %3 (position %4), in the row of %5, row %6 (ID %7, document %8)");
constexpr const char* kConversionRefusedUnknownRow = PAYTRANS_TEXT("%1: %2, column %3 (position %4)");
constexpr const char* kRefusedUnknownRow = PAYTRANS_TEXT("%1 did not take a row: %2");
constexpr const char* kRefusedUnknownRowColumn = PAYTRANS_TEXT("%1 did not take a row, column %2 (position %3): %4");

// A value that does not convert keeps the conversion's message first, as
// it has everywhere else.
Message ConversionRefusal(const std::string& table, const RowOrigin& origin, const TargetColumn& column,
                          const Message& reason) {
  // An empty file name alone marks the origin as unknown; row, ID and document number are then
  // left out, whatever they hold.
  if (origin.file.empty())
    return Message::Of(kConversionRefusedUnknownRow, reason, table, column.name, column.position);
  // Rows are stored counting from 0 and shown counting from 1, so an origin.row of 2 reads "row
  // 3". The column position is shown as it is, from 0.
  return Message::Of(kConversionRefused, reason, table, column.name, column.position, origin.file, origin.row + 1,
                     origin.id, origin.docNumber);
}

}  // namespace

Message RowRefusal(const std::string& table, const RowOrigin& origin, const std::optional<TargetColumn>& column,
                   const Message& reason, FailureKind reasonKind) {
  // Without a column even a kNotANumber reason takes the general texts below, where the reason
  // comes last.
  if (column && reasonKind == FailureKind::kNotANumber) return ConversionRefusal(table, origin, *column, reason);
  if (origin.file.empty()) {
    if (!column) return Message::Of(kRefusedUnknownRow, table, reason);
    return Message::Of(kRefusedUnknownRowColumn, table, column->name, column->position, reason);
  }
  if (!column) return Message::Of(kRefusedRow, table, origin.file, origin.row + 1, origin.id, origin.docNumber, reason);
  return Message::Of(kRefusedRowColumn, table, origin.file, origin.row + 1, origin.id, origin.docNumber, column->name,
                     column->position, reason);
}

// The engine quotes names in double quotes; a table's name comes first in a
// qualified one, so the last quoted column name wins.
std::optional<TargetColumn> ColumnNamedIn(const std::string& engineMessage, const std::vector<std::string>& columns) {
  // For "FACIALFINCAPTION"."NOTE" the first quoted name matches no column and the second sets the
  // result. A later quoted name that is no column leaves an earlier match standing.
  std::optional<TargetColumn> named;
  std::size_t open = engineMessage.find('"');
  while (open != std::string::npos) {
    const std::size_t close = engineMessage.find('"', open + 1);
    // A quote that is never closed ends the search and keeps the match found so far.
    if (close == std::string::npos) break;
    const std::string quoted = engineMessage.substr(open + 1, close - open - 1);
    // The index becomes the reported position, so `columns` must be in table order. The comparison
    // is exact, letter case included.
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == quoted) named = TargetColumn{i, quoted};
    // Searching on from behind the closing quote keeps that quote from being taken as the next
    // opening one.
    open = engineMessage.find('"', close + 1);
  }
  return named;
}

}  // namespace paytrans
