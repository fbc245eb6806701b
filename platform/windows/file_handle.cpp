/*
 * Wraps a Win32 file handle that has one owner at a time. The functions that open a file differ in
 * access, sharing and what they do about an existing file; when they fail they return a handle
 * that is not open and fill in the error code. The methods that work on an open file throw
 * std::system_error instead. ReadAt and WriteAt take their own offset, while Write goes on from
 * the handle's file pointer. The functions at the end classify error codes and word them.
 */
#include "platform/file_handle.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

[[noreturn]] void ThrowSystemError() { throw std::system_error(LastWindowsError()); }

// Other programs may go on reading and writing the file, and paytrans may put
// another file in its place while it is open, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Splits a 64-bit offset into the two 32-bit halves that Windows takes: 0x100000005 gives Offset 5
// and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// One call moves at most this much.
constexpr std::size_t kPiece = std::size_t{1} << 30;

}  // namespace

FileHandle FileHandle::Open(const std::filesystem::path& path, Access access, std::error_code& error) {
  const DWORD wanted = access == Access::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle =
      ::CreateFileW(path.c_str(), wanted, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastWindowsError(path.c_str()) : std::error_code();
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null. It is turned into null
  // here, so that IsOpen and the destructor need to test for one value alone.
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

FileHandle FileHandle::CreateNew(const std::filesystem::path& path, std::error_code& error) {
  // DELETE: a new file may be renamed through its handle (see ReplaceDurably).
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastWindowsError(path.c_str()) : std::error_code();
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

FileHandle FileHandle::OpenOrCreate(const std::filesystem::path& path, std::error_code& error) {
  // OPEN_ALWAYS keeps the contents of a file that exists, and then sets the last error to
  // ERROR_ALREADY_EXISTS although the open succeeded. So the handle, not the last error, has to
  // decide what counts as failure.
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastWindowsError(path.c_str()) : std::error_code();
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

FileHandle FileHandle::OpenLockFile(const std::filesystem::path& path, std::error_code& error) {
  // Without FILE_SHARE_DELETE the lock file cannot be deleted or renamed while this handle is
  // open, so its name goes on meaning the same file for whoever else locks it.
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastWindowsError(path.c_str()) : std::error_code();
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

FileHandle FileHandle::OpenAlone(const std::filesystem::path& path, std::error_code& error) {
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastWindowsError(path.c_str()) : std::error_code();
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The share mode of 0 in OpenAlone holds for as long as the handle is open, so there is nothing to
// check again later.
bool FileHandle::StillAlone() const { return true; }

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, nullptr)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // A move onto itself would otherwise close the handle and then store its old value again.
  if (this != &other) {
    if (native_ != nullptr) ::CloseHandle(native_);
    native_ = std::exchange(other.native_, nullptr);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (native_ != nullptr) ::CloseHandle(native_);
}

bool FileHandle::IsOpen() const { return native_ != nullptr; }

// CreateFileW opens no folder without FILE_FLAG_BACKUP_SEMANTICS.
bool FileHandle::IsFolder() const { return false; }

std::uint64_t FileHandle::Size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(native_, &size)) ThrowSystemError();
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t FileHandle::ReadAt(std::uint64_t offset, char* bytes, std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    OVERLAPPED at = At(offset + done);
    DWORD n = 0;
    // The rest may be larger than a DWORD can hold, so it is capped before the cast: 2.5 GiB is
    // read as 1, 1 and 0.5 GiB.
    const DWORD piece = static_cast<DWORD>(std::min(length - done, kPiece));
    if (!::ReadFile(native_, bytes + done, piece, &n, &at)) {
      // A read at or past the end may fail with ERROR_HANDLE_EOF or succeed with 0 bytes. Both end
      // the loop without an error, so a result smaller than `length` tells the caller that the
      // file ended there.
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowSystemError();
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

void FileHandle::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    OVERLAPPED at = At(offset);
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kPiece));
    if (!::WriteFile(native_, bytes.data(), piece, &n, &at)) ThrowSystemError();
    // Windows may write less than was asked; the loop goes on with what is left, at an offset
    // moved by the same amount.
    bytes.remove_prefix(n);
    offset += n;
  }
}

void FileHandle::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kPiece));
    if (!::WriteFile(native_, bytes.data(), piece, &n, nullptr)) ThrowSystemError();
    bytes.remove_prefix(n);
  }
}

void FileHandle::Truncate(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  // This sets the size without using or moving the file pointer, where SetEndOfFile would cut at
  // the pointer. A size beyond the present end makes the file longer.
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFileInformationByHandle(native_, FileEndOfFileInfo, &end, sizeof end)) ThrowSystemError();
}

void FileHandle::Flush() {
  if (!::FlushFileBuffers(native_)) ThrowSystemError();
}

void FileHandle::Close() {
  // The member is cleared before the result is looked at, so the destructor does not close the
  // handle a second time when this throws.
  if (!::CloseHandle(std::exchange(native_, nullptr))) ThrowSystemError();
}

bool IsMissingFile(const std::error_code& error) { return error == std::errc::no_such_file_or_directory; }

bool IsWriteRefused(const std::error_code& error) {
  // Both categories hold the same GetLastError numbers, so one comparison of values serves codes
  // made here and those of std::filesystem.
  return (error.category() == WindowsCategory() || error.category() == std::system_category()) &&
         (error.value() == ERROR_ACCESS_DENIED || error.value() == ERROR_WRITE_PROTECT);
}

// The C++ library's own Windows errors (std::filesystem's) word their text in
// the ANSI code page: they are worded anew as UTF-8.
std::string SystemMessage(const std::error_code& error) {
  if (error.category() == std::system_category()) return WindowsMessage(static_cast<DWORD>(error.value()));
  return error.message();
}

}  // namespace paytrans
