/*
 * Wraps a POSIX file descriptor so that one handle owns it at a time; -1 stands for no file, and
 * the destructor and the move assignment close what is still held. The opening calls report
 * failure through an error code and a handle that is not open, while reading, writing, sizing,
 * flushing and closing throw std::system_error made from errno. Reads and writes loop because the
 * system may move fewer bytes than asked. OpenAlone also takes a lease on the file, which
 * StillAlone checks later and closing gives up.
 */
#include "platform/file_handle.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace paytrans {

namespace {

// Reads errno, so it must follow the failed call directly, before another call can change it.
[[noreturn]] void ThrowSystemError() { throw std::system_error(errno, std::generic_category()); }

#ifdef F_SETLEASE
// When another program opens a file paytrans holds a lease on, the system
// tells paytrans with SIGIO, whose default ends the process. paytrans does
// not hand the file over early: the other program's open waits until the
// handle is closed, so the signal is only taken and dropped.
void TakeLeaseBreaksQuietly() {
  // Runs once in the process, whatever the number of files and threads, so a SIGIO handler set
  // later is not overwritten.
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction now {};
    // Only the default action is replaced: a handler set elsewhere, or SIGIO being ignored, stays
    // as it is.
    if (::sigaction(SIGIO, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    // Lets system calls that the signal interrupts start again where they can, instead of failing
    // with EINTR.
    quiet.sa_flags = SA_RESTART;
    ::sigaction(SIGIO, &quiet, nullptr);
  });
}
#endif

}  // namespace

FileHandle FileHandle::Open(const std::filesystem::path& path, Access access, std::error_code& error) {
  const int flags = (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags);
  error = fd < 0 ? std::error_code(errno, std::generic_category()) : std::error_code();
  return FileHandle(fd);
}

FileHandle FileHandle::CreateNew(const std::filesystem::path& path, std::error_code& error) {
  // O_EXCL makes the check and the creation one step: an existing name fails with EEXIST, so of
  // two programs creating the same file only one succeeds. The umask takes bits from 0666: under
  // 022 the file gets 0644.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  error = fd < 0 ? std::error_code(errno, std::generic_category()) : std::error_code();
  return FileHandle(fd);
}

FileHandle FileHandle::OpenOrCreate(const std::filesystem::path& path, std::error_code& error) {
  // Without O_EXCL and O_TRUNC an existing file is opened with its contents kept.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  error = fd < 0 ? std::error_code(errno, std::generic_category()) : std::error_code();
  return FileHandle(fd);
}

FileHandle FileHandle::OpenLockFile(const std::filesystem::path& path, std::error_code& error) {
  return OpenOrCreate(path, error);
}

FileHandle FileHandle::OpenAlone(const std::filesystem::path& path, std::error_code& error) {
  FileHandle file = Open(path, Access::kReadWrite, error);
  if (error) return file;
#ifdef F_SETLEASE
  TakeLeaseBreaksQuietly();
  // The system grants a write lease only while nobody else has the file open, so success shows
  // that this handle is alone. On refusal `file` closes itself on return and the caller gets a
  // closed handle with the error.
  if (::fcntl(file.Get(), F_SETLEASE, F_WRLCK) == 0) return file;
  error = std::error_code(errno, std::generic_category());
#else
  error = std::make_error_code(std::errc::operation_not_supported);
#endif
  return FileHandle();
}

// False once another open has begun to break the lease, when the call fails, and where the system
// has no leases.
bool FileHandle::StillAlone() const {
#ifdef F_GETLEASE
  // While a break is under way the lease reads as what it is being broken to.
  return ::fcntl(native_, F_GETLEASE) == F_WRLCK;
#else
  return false;
#endif
}

// Leaves -1 in the source, so its destructor closes nothing and the descriptor is closed once.
FileHandle::FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this check a self-move would close the descriptor and go on holding its number.
  if (this != &other) {
    if (native_ >= 0) ::close(native_);
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (native_ >= 0) ::close(native_);
}

bool FileHandle::IsOpen() const { return native_ >= 0; }

bool FileHandle::IsFolder() const {
  struct stat info {};
  if (::fstat(native_, &info) != 0) ThrowSystemError();
  return S_ISDIR(info.st_mode);
}

std::uint64_t FileHandle::Size() const {
  struct stat info {};
  if (::fstat(native_, &info) != 0) ThrowSystemError();
  return static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
}

// Returns less than `length` only when the file ends first: 100 bytes asked at offset 950 of a
// 1000-byte file give 50. The descriptor's own position does not move.
std::size_t FileHandle::ReadAt(std::uint64_t offset, char* bytes, std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(native_, bytes + done, length - done, static_cast<off_t>(offset + done));
    // Interrupted before anything was read, so the same range is asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError();
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Writes all the bytes or throws; after a throw the first part of them may already be in the file.
void FileHandle::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(native_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError();
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
}

// Writes at the descriptor's own position, so successive calls append to one another, which
// WriteAt calls do not.
void FileHandle::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(native_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError();
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void FileHandle::Truncate(std::uint64_t size) {
  if (::ftruncate(native_, static_cast<off_t>(size)) != 0) ThrowSystemError();
}

void FileHandle::Flush() {
  if (::fsync(native_) != 0) ThrowSystemError();
}

void FileHandle::Close() {
  // The member becomes -1 before the result is looked at. If this throws, the destructor must not
  // close the same number again, since another open may have been given it by then.
  const int result = ::close(std::exchange(native_, -1));
  if (result != 0) ThrowSystemError();
}

// ENOTDIR counts as missing too: it comes when a part of the path before the last name is a file,
// as in "a.txt/b".
bool IsMissingFile(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

bool IsWriteRefused(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
         error == std::errc::operation_not_permitted;
}

std::string SystemMessage(const std::error_code& error) { return std::strerror(error.value()); }

}  // namespace paytrans
