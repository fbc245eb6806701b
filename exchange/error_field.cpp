#include "exchange/error_field.h"

#include "base/utf8.h"

namespace paytrans {

void WriteErrorText(ExchangeTable& table, std::size_t row, std::size_t column, std::string_view text) {
  // Both code pages of the exchange files take one byte a character.
  const auto width = static_cast<std::size_t>(table.ColumnWidth(column));
  table.Set(row, column, Value(Utf8Prefix(text, width)));
}

}  // namespace paytrans
