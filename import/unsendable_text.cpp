#include "import/unsendable_text.h"

#include "import/error_texts.h"

namespace paytrans {

// The document is rejected rather than sent with a character replaced: a
// payment text changed on the way would go unnoticed, while a rejected
// document waits, whole, for its text to be corrected.
std::string UnsendableTextError(const DbfTable& table, std::size_t row, std::initializer_list<std::size_t> fields) {
  for (const std::size_t field : fields)
    if (!table.TextFits(row, field, CodePage::kWindows1251))
      return std::string(kUnsendableCharacter) + table.Fields()[field].name;
  return {};
}

}  // namespace paytrans
