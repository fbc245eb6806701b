#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace paytrans {

// paytrans holds texts, file names among them, as UTF-8; a path holds the
// system's own (bytes on POSIX, UTF-16 on Windows). These convert between the
// two without the system's code page, so that Cyrillic names survive.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace paytrans
