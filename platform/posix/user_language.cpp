/*
 * Picks the user's language from the environment's locale variables.
 */
#include "platform/user_language.h"

#include <cstdlib>

namespace paytrans {

bool UserLanguageIsRussian() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable with a value decides alone: LC_ALL=C gives false even with
    // LANG=ru_RU.UTF-8.
    if (value != nullptr && *value != '\0') return IsRussianLocaleName(value);
  }
  return false;
}

void UseUtf8Console() {}

}  // namespace paytrans
