/*
 * Reads the account and computer names through the wide Windows calls and returns them as UTF-8,
 * or empty when a call fails.
 */
#include "platform/user_names.h"

#include <windows.h>

#include "platform/utf8_path.h"

namespace paytrans {

namespace {

std::string Utf8(const wchar_t* text, DWORD length) {
  return Utf8FromPath(std::filesystem::path(std::wstring(text, length)));
}

}  // namespace

std::string CurrentUserName() {
  wchar_t name[257] = {};
  DWORD length = static_cast<DWORD>(std::size(name));
  if (!::GetUserNameW(name, &length) || length == 0) return {};
  return Utf8(name, length - 1);  // counted with its terminating zero
}

std::string CurrentHostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = static_cast<DWORD>(std::size(name));
  if (!::GetComputerNameW(name, &length)) return {};
  // Unlike GetUserNameW, this call leaves the terminating zero out of the length, so nothing is
  // subtracted.
  return Utf8(name, length);
}

bool GroupExists(const std::string&) { return false; }

}  // namespace paytrans
