/*
 * Reads a whole file into memory, and replaces a file so that its name holds either the old
 * content or the whole new one. ReplaceFile settles the real target path, then ReplaceOrThrow
 * writes a temporary file beside it, syncs it and renames it over the target. Inside, failing
 * system calls become std::system_error through Check; ReplaceFile turns that into a Failure
 * naming the path the caller gave, while ReadWholeFile throws Failure directly.
 */
#include "dbf/file_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");
constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kNotSavedIn = PAYTRANS_TEXT("%1 could not be saved in %2: %3");

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Makes the path absolute first, since a bare name such as caption.DBF has an empty parent path
// and the message would name no folder.
std::string FolderOf(const std::filesystem::path& path) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(path, ignored);
  return (absolute.empty() ? path : absolute).parent_path().string();
}

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return fd_; }
  // Closes now so that a failing close (a delayed write error) can be reported.
  int Close() {
    const int result = ::close(fd_);
    // The destructor must not close this number again: by then it may belong to another open file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads errno, so it must follow the system call with nothing between that could change it.
void Check(bool ok) {
  if (!ok) throw std::system_error(errno, std::generic_category());
}

// One write may take only part of the bytes, so the rest is offered again until none is left; a
// call interrupted by a signal is repeated.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    Check(n >= 0);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The file lies in the target's own folder because rename cannot cross file systems. O_EXCL makes
// open fail on a name already taken, and only that failure leads to another random name, up to 101
// tries in all; any other error throws.
FileHandle CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    temporary = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return FileHandle(fd);
    Check(errno == EEXIST && attempt < 100);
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
  // The mask drops the file type bits: 0100644 becomes 0644.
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
    // ERANGE means the list did not fit: the buffer grows from 256 to 1024, then 4096 bytes and so
    // on, and the read is repeated.
    acl.resize(acl.size() * 4);
  }
  Check(::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0);
}

void ReplaceOrThrow(const std::filesystem::path& target, std::initializer_list<std::string_view> parts) {
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  std::filesystem::path temporary;
  FileHandle file = CreateTemporary(target, temporary);
  try {
    if (existed) KeepOwnerModeAndAcl(file.Get(), target, old);
    for (std::string_view part : parts) WriteAll(file.Get(), part);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    Check(::fsync(file.Get()) == 0);
    Check(file.Close() == 0);
    Check(::rename(temporary.c_str(), target.c_str()) == 0);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename is durable only once the folder itself reaches the disk.
  FileHandle folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Check(folder.Get() >= 0 && ::fsync(folder.Get()) == 0);
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path) {
  const auto unreadable = [&](int error) { return Failure(Message::Of(kNotRead, NameOf(path), std::strerror(error))); };
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw Failure(Message::Of(kNotFoundIn, NameOf(path), FolderOf(path)));
    throw unreadable(errno);
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw unreadable(errno);
  if (S_ISDIR(info.st_mode)) throw unreadable(EISDIR);
  // The size is taken once, so bytes added to the file later are not read.
  FileBytes bytes(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw unreadable(errno);
    if (n == 0) break;  // The file shrank while we read; the caller judges what we got.
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void ReplaceFile(const std::filesystem::path& path, std::initializer_list<std::string_view> parts) {
  std::error_code ignored;
  // ReplaceOrThrow opens the parent folder to sync it, which needs a path that has one.
  std::filesystem::path target = std::filesystem::absolute(path, ignored);
  if (target.empty()) target = path;
  // Replace what a link points to, not the link itself.
  if (std::filesystem::is_symlink(target, ignored)) {
    const auto resolved = std::filesystem::canonical(target, ignored);
    if (!resolved.empty()) target = resolved;
  }
  try {
    ReplaceOrThrow(target, parts);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotSavedIn, NameOf(path), FolderOf(path), std::strerror(error.code().value())));
  }
}

}  // namespace paytrans
