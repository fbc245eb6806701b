/*
 * Answers who owns a file and whether the effective user may write it, with nothing when the file
 * cannot be examined.
 */
#include "platform/writable_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

namespace paytrans {

std::optional<bool> MayWriteFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Root passes permission checks regardless of the bits, so a file counts as writable only if one
  // write bit is set.
  if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

std::optional<std::string> FileOwnerName(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  if (const passwd* entry = ::getpwuid(info.st_uid)) return std::string(entry->pw_name);
  return std::to_string(info.st_uid);
}

}  // namespace paytrans
