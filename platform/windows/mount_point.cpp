/*
 * Recognises the error of a write-protected volume and finds where the volume that holds a path is
 * mounted.
 */
#include "platform/mount_point.h"

#include <windows.h>

#include <array>

namespace paytrans {

bool IsReadOnlyFileSystem(const std::error_code& error) {
  return error.category() == std::system_category() && error.value() == ERROR_WRITE_PROTECT;
}

std::filesystem::path MountPointOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::array<wchar_t, MAX_PATH + 1> volume{};
  if (!error && ::GetVolumePathNameW(absolute.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
    return std::filesystem::path(volume.data());
  // When Windows names no volume, the root of the absolute path is used: C:\a\b gives C:\.
  return absolute.empty() ? path : absolute.root_path();
}

}  // namespace paytrans
