#pragma once

#include <filesystem>
#include <system_error>

namespace paytrans {

// Whether `error`, from opening or making a file, says that the file system
// is mounted read-only (POSIX EROFS; Windows, a write-protected volume).
bool IsReadOnlyFileSystem(const std::error_code& error);

// Where the file system that holds `path` (which must exist) is mounted: the
// topmost folder above it on the same file system (POSIX), or its volume's
// root (Windows). `path` made absolute when that cannot be told.
std::filesystem::path MountPointOf(const std::filesystem::path& path);

}  // namespace paytrans
