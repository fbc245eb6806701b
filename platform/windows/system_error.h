#pragma once

#include <windows.h>

#include <system_error>

namespace paytrans {

// The error `code` (GetLastError) as paytrans reports it: the common file
// errors as the C library's (so that messages read as on POSIX: "No such file
// or directory", "Permission denied"), the others as Windows words them.
// `path`, when given, tells a folder refused as a file ("Is a directory").
std::error_code WindowsError(DWORD code, const wchar_t* path = nullptr);

// The same for the last error of this thread.
inline std::error_code LastWindowsError(const wchar_t* path = nullptr) { return WindowsError(::GetLastError(), path); }

}  // namespace paytrans
