/*
 * Switches LC_CTYPE to UTF-8 when the current one uses another character set.
 */
#include "platform/utf8_character_type.h"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace paytrans {

void UseUtf8CharacterType() {
  if (std::string_view(::nl_langinfo(CODESET)) == "UTF-8") return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace paytrans
