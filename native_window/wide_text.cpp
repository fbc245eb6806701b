/*
 * Converts between UTF-8 and UTF-16 by asking Windows for the length first and then filling a
 * string of that size, and completes bare line feeds.
 */
#include "native_window/wide_text.h"

#include <windows.h>

namespace paytrans {

std::wstring WideText(const std::string& utf8) {
  // The conversion call fails on a length of 0, so empty text returns here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Text(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // With CP_UTF8 the last two arguments must be null, or the call fails.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring WithWindowsLineBreaks(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Checks the input's previous character, so "a\nb\r\n" becomes "a\r\nb\r\n", with only the
    // first break changed.
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result.push_back(L'\r');
    result.push_back(text[i]);
  }
  return result;
}

}  // namespace paytrans
