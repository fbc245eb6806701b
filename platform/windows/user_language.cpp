/*
 * Asks Windows for the user's display language and switches the console's output to UTF-8.
 */
#include "platform/user_language.h"

#include <windows.h>

namespace paytrans {

bool UserLanguageIsRussian() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace paytrans
