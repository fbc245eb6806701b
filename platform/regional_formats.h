#pragma once

#include <optional>
#include <string>

namespace paytrans {

// How the user's regional settings write a date, a time and a number.
struct RegionalFormats {
  std::string shortDate;         // a strftime pattern, e.g. "%d.%m.%Y"; empty when the system tells none
  std::string longTime;          // a strftime pattern, e.g. "%H:%M:%S"; empty when the system tells none
  std::string decimalSeparator;  // UTF-8, e.g. ","; empty when the system tells none
};

// The user's regional formats, without changing the process's own locale.
// POSIX: nl_langinfo of LC_TIME and LC_NUMERIC from the environment.
// Windows: GetLocaleInfoEx of the user's default locale, its pictures
// turned into strftime patterns.
// Nothing when the user's locale cannot be had.
std::optional<RegionalFormats> UserRegionalFormats();

}  // namespace paytrans
