#pragma once

#include <filesystem>
#include <optional>

namespace paytrans {

// Whether the user who runs paytrans may write the regular file `file` (a
// path with no links left in it). POSIX: root only where some write
// permission bit is set, since a file without one was made read-only on
// purpose. Windows: the read-only attribute is not set. Nothing when it is
// no regular file or cannot be examined.
std::optional<bool> MayWriteFile(const std::filesystem::path& file);

}  // namespace paytrans
