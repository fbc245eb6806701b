#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace paytrans {

// Whether the user who runs paytrans may write the regular file `file` (a
// path with no links left in it). POSIX: root only where some write
// permission bit is set, since a file without one was made read-only on
// purpose. Windows: the read-only attribute is not set. Nothing when it is
// no regular file or cannot be examined.
std::optional<bool> MayWriteFile(const std::filesystem::path& file);

// The name of the user who owns `file` (POSIX; the owner's number when it has
// no name), to tell whoever must make it writable. Nothing on Windows, where
// an access control list gives the rights, or when it cannot be examined.
std::optional<std::string> FileOwnerName(const std::filesystem::path& file);

}  // namespace paytrans
