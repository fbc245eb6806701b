#include "exchange/error_field.h"

#include "base/utf8.h"

namespace paytrans {

void WriteErrorText(DbfTable& table, std::size_t row, std::size_t field, std::string_view text) {
  // Both code pages of the exchange files take one byte a character.
  const auto width = static_cast<std::size_t>(table.Fields().at(field).width);
  table.Set(row, field, Value(Utf8Prefix(text, width)));
}

}  // namespace paytrans
