/*
 * Reads the user's short date, time and decimal settings from Windows and turns the two pictures
 * into strftime formats; a setting that cannot be read becomes an empty string.
 */
#include "platform/regional_formats.h"

#include <windows.h>

#include "platform/utf8_path.h"
#include "platform/windows_picture.h"

namespace paytrans {

namespace {

std::string UserLocaleText(LCTYPE what) {
  wchar_t text[128] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, static_cast<int>(std::size(text)));
  // The length counts the closing null: 0 is a failure, 1 an empty text, and 6 a text of five
  // characters.
  if (length <= 1) return {};
  return Utf8FromPath(std::filesystem::path(std::wstring(text, static_cast<std::size_t>(length - 1))));
}

}  // namespace

std::optional<RegionalFormats> UserRegionalFormats() {
  const std::string date = UserLocaleText(LOCALE_SSHORTDATE);
  const std::string time = UserLocaleText(LOCALE_STIMEFORMAT);
  return RegionalFormats{date.empty() ? "" : StrftimeFromWindowsPicture(date),
                         time.empty() ? "" : StrftimeFromWindowsPicture(time), UserLocaleText(LOCALE_SDECIMAL)};
}

}  // namespace paytrans
