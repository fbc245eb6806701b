#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace paytrans {

// The text value `value` of the registry key `key` (UTF-8, below `root`) in
// the program's own view (the 64-bit one), environment variables in it
// expanded; nothing when the key or the value is missing or not text.
std::optional<std::string> RegistryText(HKEY root, const std::string& key, const std::string& value);

}  // namespace paytrans
