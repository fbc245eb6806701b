#pragma once

#include <windows.h>

#include <string>
#include <system_error>

namespace paytrans {

// The category of Windows' own error codes (GetLastError, LSTATUS): its
// message is Windows' text for the code through FormatMessageW, in the
// user's language where Windows has it, as UTF-8 without the trailing line
// break ("Error 1234" when Windows has no text); the file errors compare
// equal to the C library's conditions (no_such_file_or_directory,
// permission_denied, file_exists, no_space_on_device), so a caller can test
// them as on POSIX.
const std::error_category& WindowsCategory();

// Windows' text for `code` (FormatMessageW, inserts left as they are) as
// UTF-8, without the trailing line break; "Error CODE" when it has none.
std::string WindowsMessage(DWORD code);

// The error `code` (GetLastError) as paytrans reports it, in
// WindowsCategory. `path`, when given, tells a folder refused as a file
// ("Is a directory").
std::error_code WindowsError(DWORD code, const wchar_t* path = nullptr);

// The same for the last error of this thread.
inline std::error_code LastWindowsError(const wchar_t* path = nullptr) { return WindowsError(::GetLastError(), path); }

}  // namespace paytrans
