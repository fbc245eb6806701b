#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace paytrans {

// An open file of the operating system (a descriptor on POSIX, a handle on
// Windows), closed with the object. Opened files may be read, written,
// renamed over and removed by other programs while paytrans holds them.
// Reads and writes throw std::system_error with the system's error.
class FileHandle {
 public:
  enum class Access { kRead, kReadWrite };

  // Opens the existing file `path`; on failure the handle is closed and
  // `error` says why (see IsMissingFile).
  static FileHandle Open(const std::filesystem::path& path, Access access, std::error_code& error);
  // Makes the new file `path` for writing, with 0666 less the umask on
  // POSIX; fails (file_exists) when something of that name is there.
  static FileHandle CreateNew(const std::filesystem::path& path, std::error_code& error);
  // Opens `path` for reading and writing, making it (empty, as CreateNew)
  // when it does not exist.
  static FileHandle OpenOrCreate(const std::filesystem::path& path, std::error_code& error);
  // Like OpenOrCreate, for a lock file: on Windows no other program may
  // remove or rename it while it is open (POSIX has no such sharing mode;
  // see IsFileAt).
  static FileHandle OpenLockFile(const std::filesystem::path& path, std::error_code& error);
  // Opens the existing file `path` for reading and writing only when no other
  // program has it open, and keeps it so while the handle is open. Linux: a
  // write lease; another program's open waits until the handle is closed (at
  // most the system's lease-break time, /proc/sys/fs/lease-break-time).
  // Windows: an open that shares nothing; another program's open fails. Sets
  // `error` when another program has the file open, and when the system
  // cannot tell (a file system without leases, a file of another owner).
  static FileHandle OpenAlone(const std::filesystem::path& path, std::error_code& error);
  // Whether a handle OpenAlone gave is still the file's only open: Linux,
  // whether its write lease still holds (false once another program's open
  // has begun to break it); Windows, always (an open that shares nothing
  // cannot be broken).
  bool StillAlone() const;

  FileHandle() = default;
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool IsOpen() const;
  // Whether the open thing is a folder (POSIX opens folders for reading).
  bool IsFolder() const;
  std::uint64_t Size() const;
  // Up to `length` bytes from `offset` into `bytes`; fewer only where the
  // file ends. Returns how many were read.
  std::size_t ReadAt(std::uint64_t offset, char* bytes, std::size_t length) const;
  // All of `bytes` at `offset`, or after what was written last (Write).
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  void Write(std::string_view bytes);
  // Cuts the file to its first `size` bytes.
  void Truncate(std::uint64_t size);
  // Brings what was written to the disk.
  void Flush();
  // Closes now, so that a failing close (a delayed write error) is reported.
  void Close();

  // The system's own: a descriptor (int) or a HANDLE (void*).
#ifdef _WIN32
  using Native = void*;
#else
  using Native = int;
#endif
  Native Get() const { return native_; }

 private:
  friend class FolderHandle;
  explicit FileHandle(Native native) : native_(native) {}
#ifdef _WIN32
  Native native_ = nullptr;
#else
  Native native_ = -1;
#endif
};

// Whether `error`, from opening a file, says that it or a folder on its way
// does not exist.
bool IsMissingFile(const std::error_code& error);

// Whether `error`, from opening or making a file, says that the user may not
// write there (no permission, or a read-only file system).
bool IsWriteRefused(const std::error_code& error);

// `error` as the system words it.
std::string SystemMessage(const std::error_code& error);

}  // namespace paytrans
