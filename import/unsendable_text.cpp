#include "import/unsendable_text.h"

#include "import/error_texts.h"

namespace paytrans {

// The document is rejected rather than sent with a character replaced: a
// payment text changed on the way would go unnoticed, while a rejected
// document waits, whole, for its text to be corrected.
std::string UnsendableTextError(const ExchangeTable& table, std::size_t row,
                                std::initializer_list<std::size_t> columns) {
  for (const std::size_t column : columns)
    if (!table.TextFits(row, column, CodePage::kWindows1251))
      return std::string(kUnsendableCharacter) + table.ColumnName(column);
  return {};
}

}  // namespace paytrans
