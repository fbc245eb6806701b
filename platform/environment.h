#pragma once

#include <optional>
#include <string>

namespace paytrans {

// The value of the environment variable `name` in UTF-8, or nullopt when it
// is not set. Windows reads the environment as UTF-16 (_wgetenv), so a value
// outside the ANSI code page, such as a Cyrillic user name in %APPDATA%,
// arrives whole; POSIX gives the bytes as they are.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace paytrans
