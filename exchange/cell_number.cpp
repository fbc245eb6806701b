#include "exchange/cell_number.h"

namespace paytrans {

namespace {

constexpr const char* kConversionAt = PAYTRANS_TEXT("%1: %2, row %3, field %4");

}  // namespace

Failure ConversionFailureAt(const DbfTable& table, std::size_t row, std::size_t field) {
  return Failure(Message::Of(kConversionAt, Message::Of(kInvalidVariantConversion), table.Path().filename().string(),
                             row + 1, table.Fields()[field].name));
}

bool IsBareConversionFailure(const Failure& failure) { return failure.Kind() == FailureKind::kNotANumber; }

double CellFloat(const DbfTable& table, std::size_t row, std::size_t field) {
  return ReadCell(table, row, field, [](const Value& value) { return value.ToFloat(); });
}

std::int64_t CellInteger(const DbfTable& table, std::size_t row, std::size_t field) {
  return ReadCell(table, row, field, [](const Value& value) { return value.ToInteger(); });
}

}  // namespace paytrans
