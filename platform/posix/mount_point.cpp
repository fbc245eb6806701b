/*
 * Finds where the file system holding a path is mounted, by climbing from the resolved path until
 * the device number changes.
 */
#include "platform/mount_point.h"

#include <sys/stat.h>

namespace paytrans {

bool IsReadOnlyFileSystem(const std::error_code& error) { return error == std::errc::read_only_file_system; }

std::filesystem::path MountPointOf(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path at = std::filesystem::canonical(path, error);
  // A path that cannot be resolved, such as a missing one, is only made absolute.
  if (error) return std::filesystem::absolute(path, error);
  struct stat here {};
  if (::stat(at.c_str(), &here) != 0) return at;
  // Up the folders while the parent lies on the same device.
  while (at.has_relative_path()) {
    const std::filesystem::path parent = at.parent_path();
    struct stat above {};
    // With a disk mounted at /mnt/usb, /mnt/usb/a climbs to /mnt/usb and stops, as /mnt is on
    // another device.
    if (::stat(parent.c_str(), &above) != 0 || above.st_dev != here.st_dev) break;
    at = parent;
  }
  return at;
}

}  // namespace paytrans
