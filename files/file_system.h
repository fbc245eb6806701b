#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/durable_replacement.h"
#include "platform/file_handle.h"
#include "platform/file_lock.h"
#include "platform/folder_handle.h"

namespace paytrans {

// The calls through which paytrans opens, reads, writes, flushes, replaces
// (a temporary file renamed over the old one), removes, locks and leases
// the files it keeps in the exchange folder: the exchange files changed in
// place, the run journal, the record of imports. One FileSystem is in use
// at a time (Files()); the system's own unless a test puts another in its
// place, to make a chosen call fail or to see every write and flush in the
// order they were made.
// Each call does what the platform call it is named after does, and fails
// as that call fails: the ones with an error_code set it, the others throw
// std::system_error. Paths name files as the platform takes them; a call
// that names a file relative to a folder opened once belongs here too, as
// one more call.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // FileHandle::Open, FileHandle::OpenAlone (a write lease on Linux),
  // FileHandle::StillAlone.
  virtual FileHandle Open(const std::filesystem::path& path, FileHandle::Access access, std::error_code& error) = 0;
  virtual FileHandle OpenAlone(const std::filesystem::path& path, std::error_code& error) = 0;
  virtual bool StillAlone(const FileHandle& file) = 0;

  // FileHandle's own.
  virtual std::size_t ReadAt(const FileHandle& file, std::uint64_t offset, char* bytes, std::size_t length) = 0;
  virtual void WriteAt(FileHandle& file, std::uint64_t offset, std::string_view bytes) = 0;
  virtual void Truncate(FileHandle& file, std::uint64_t size) = 0;
  virtual void Flush(FileHandle& file) = 0;

  // ReplaceDurably: written, flushed, renamed into place, the folder flushed.
  virtual void Replace(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                       NewFileAccess access) = 0;
  // Makes the folder `path`; false, without an error, when it is there.
  virtual bool MakeFolder(const std::filesystem::path& path, std::error_code& error) = 0;
  // Removes a file or an empty folder; nothing there is no error.
  virtual void Remove(const std::filesystem::path& path, std::error_code& error) = 0;
  // FlushFolder: the folder's renames and removals made durable.
  virtual void FlushFolder(const std::filesystem::path& folder) = 0;

  // TryLockContents.
  virtual LockTry LockContents(FileHandle& file, const std::vector<LockRange>& ranges) = 0;

  // The same for a name in a folder opened once (FolderHandle), where no
  // link at the name is followed: FolderHandle::OpenFile and CreateNewFile;
  // a replacement (a new temporary file made exclusively for `access`,
  // written, flushed, renamed over `name` in the folder, the folder
  // flushed; the temporary file removed on failure); MakeFolder (false,
  // without an error, when something has the name); Remove (the file or,
  // with `folder`, the empty folder; nothing there is no error); Flush.
  virtual FileHandle OpenAt(const FolderHandle& folder, const std::string& name, FileHandle::Access access,
                            std::error_code& error) = 0;
  virtual FileHandle CreateAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                              std::error_code& error) = 0;
  virtual void ReplaceAt(const FolderHandle& folder, const std::string& name,
                         std::initializer_list<std::string_view> parts, NewEntryAccess access,
                         std::error_code& error) = 0;
  virtual bool MakeFolderAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                            std::error_code& error) = 0;
  virtual void RemoveAt(const FolderHandle& folder, const std::string& name, bool isFolder, std::error_code& error) = 0;
  virtual void FlushFolderAt(const FolderHandle& folder) = 0;
};

// The file system in use: the system's own, or the one a test put in place.
FileSystem& Files();

// The system's own file system.
FileSystem& SystemFiles();

// Puts `files` in use for as long as the object lives, then the one in use
// before. For tests; not for use while another thread reaches the files.
class FileSystemInUse {
 public:
  explicit FileSystemInUse(FileSystem& files);
  ~FileSystemInUse();
  FileSystemInUse(const FileSystemInUse&) = delete;
  FileSystemInUse& operator=(const FileSystemInUse&) = delete;

 private:
  FileSystem* before_;
};

}  // namespace paytrans
