/*
 * Reads a registry text in two calls, the first for its size and the second for its contents, and
 * returns it as UTF-8.
 */
#include "platform/windows/registry_text.h"

#include <string_view>

#include "platform/utf8_path.h"

namespace paytrans {

std::optional<std::string> RegistryText(HKEY root, const std::string& key, const std::string& value) {
  const std::wstring wide_key = PathFromUtf8(key).native();
  const std::wstring wide_value = PathFromUtf8(value).native();
  // RRF_RT_REG_SZ takes REG_EXPAND_SZ values too, expanded.
  constexpr DWORD kFlags = RRF_RT_REG_SZ;
  DWORD bytes = 0;
  if (::RegGetValueW(root, wide_key.c_str(), wide_value.c_str(), kFlags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // RegGetValueW counts in bytes: 12 bytes give a buffer of 12 / 2 + 1 = 7 characters.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegGetValueW(root, wide_key.c_str(), wide_value.c_str(), kFlags, nullptr, text.data(), &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // Cuts the text at its first null, which drops the terminator and the spare room.
  text.resize(std::wstring_view(text.c_str()).size());
  return Utf8FromPath(text);
}

}  // namespace paytrans
