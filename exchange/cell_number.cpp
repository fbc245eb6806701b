/*
 * Reads table cells as numbers so that a failed conversion names its file, row and field: both
 * readers hand their conversion to ReadCell, which swaps the placeless failure for the one built
 * here.
 */
#include "exchange/cell_number.h"

namespace paytrans {

namespace {

constexpr const char* kConversionAt = PAYTRANS_TEXT("%1: %2, row %3, field %4");

}  // namespace

Failure ConversionFailureAt(const ExchangeTable& table, std::size_t row, std::size_t column) {
  // Row indexes start at 0, so index 2 is reported as row 3.
  return Failure(Message::Of(kConversionAt, Message::Of(kInvalidVariantConversion), table.Path().filename(), row + 1,
                             table.ColumnName(column)));
}

bool IsBareConversionFailure(const Failure& failure) { return failure.Kind() == FailureKind::kNotANumber; }

double CellFloat(const ExchangeTable& table, std::size_t row, std::size_t column) {
  return ReadCell(table, row, column, [](const Value& value) { return value.ToFloat(); });
}

std::int64_t CellInteger(const ExchangeTable& table, std::size_t row, std::size_t column) {
  return ReadCell(table, row, column, [](const Value& value) { return value.ToInteger(); });
}

}  // namespace paytrans
