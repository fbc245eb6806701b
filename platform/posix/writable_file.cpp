#include "platform/writable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace paytrans {

std::optional<bool> MayWriteFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace paytrans
