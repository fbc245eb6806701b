#pragma once

// The language the user reads the program's messages in, as the system
// tells it, and a console that shows them.

#include <string_view>

namespace paytrans {

// Whether a POSIX locale name ("ru_RU.UTF-8", "ru", "ru_UA@euro") is one of
// the Russian language.
bool IsRussianLocaleName(std::string_view name);

// Whether the user's language is Russian. POSIX: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty names a Russian locale.
// Windows: the user's display language (GetUserDefaultUILanguage) is
// Russian.
bool UserLanguageIsRussian();

// Lets a console show the program's UTF-8 output as text: on Windows the
// console's output code page becomes UTF-8; elsewhere nothing to do.
void UseUtf8Console();

}  // namespace paytrans
