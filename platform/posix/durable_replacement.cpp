#include "platform/durable_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/file_handle.h"

namespace paytrans {

namespace {

void Check(bool ok) {
  if (!ok) throw std::system_error(errno, std::generic_category());
}

FileHandle CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    temporary = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
    std::error_code error;
    FileHandle file = FileHandle::CreateNew(temporary, error);
    if (!error) return file;
    if (error != std::errc::file_exists || attempt >= 100) throw std::system_error(error);
  }
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Gives the new file what the old one had, so that the program that writes
// the old file can go on writing the new one. The owner goes first: a change
// of owner clears the set-ID bits, which the mode then restores.
void KeepOwnerModeAndAcl(int fd, const std::filesystem::path& old, const struct stat& oldInfo) {
  struct stat info {};
  Check(::fstat(fd, &info) == 0);
  if (info.st_uid != oldInfo.st_uid || info.st_gid != oldInfo.st_gid)
    Check(::fchown(fd, oldInfo.st_uid, oldInfo.st_gid) == 0);
  Check(::fchmod(fd, oldInfo.st_mode & 07777) == 0);
  std::string acl(256, '\0');
  for (;;) {
    const ssize_t size = ::getxattr(old.c_str(), kAccessAcl, acl.data(), acl.size());
    if (size >= 0) {
      acl.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno == ENODATA || errno == ENOTSUP) return;  // no list beyond the mode bits
    Check(errno == ERANGE);
    acl.resize(acl.size() * 4);
  }
  Check(::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0);
}

}  // namespace

void ReplaceDurably(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                    NewFileAccess access) {
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  std::filesystem::path temporary;
  FileHandle file = CreateTemporary(target, temporary);
  try {
    if (access == NewFileAccess::kOwnerOnly)
      Check(::fchmod(file.Get(), S_IRUSR | S_IWUSR) == 0);
    else if (existed)
      KeepOwnerModeAndAcl(file.Get(), target, old);
    for (std::string_view part : parts) file.Write(part);
    file.Flush();
    file.Close();
    Check(::rename(temporary.c_str(), target.c_str()) == 0);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename is durable only once the folder itself reaches the disk.
  FlushFolder(target.parent_path());
}

bool ReplacesFilesHeldOpen(const std::filesystem::path&) { return true; }

void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(descriptor >= 0);
  const bool flushed = ::fsync(descriptor) == 0;
  const int error = errno;
  ::close(descriptor);
  if (!flushed) throw std::system_error(error, std::generic_category());
}

}  // namespace paytrans
