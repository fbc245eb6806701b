/*
 * Looks up an environment variable through the wide C runtime call and returns its value as UTF-8;
 * a variable that is not set gives nothing.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>

#include "platform/utf8_path.h"

namespace paytrans {

std::optional<std::string> EnvironmentVariable(const char* name) {
  // The names paytrans asks for are ASCII.
  const std::string narrow(name);
  const std::wstring wide(narrow.begin(), narrow.end());
  const wchar_t* value = ::_wgetenv(wide.c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8FromPath(std::filesystem::path(std::wstring(value)));
}

}  // namespace paytrans
