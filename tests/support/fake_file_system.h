#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "files/file_system.h"

namespace paytrans::test_support {

// A file system that does what the system's own does, but fails one chosen
// call, and keeps every change it made, in order: what a power cut may
// keep or lose of them is told by the flushes among them.
class FakeFileSystem final : public FileSystem {
 public:
  enum class Call {
    kOpen,
    kOpenAlone,
    kStillAlone,
    kRead,
    kWrite,
    kTruncate,
    kFlush,
    kReplace,
    kMakeFolder,
    kRemove,
    kFlushFolder,
    kLock,
  };

  // One change made: a write (`offset`, `bytes`), a cut (to `offset`), a
  // flush of the file, a replacement (the new file's `bytes`), a folder
  // made, a removal, a flush of the folder `path`.
  struct Change {
    Call call;
    std::filesystem::path path;
    std::uint64_t offset = 0;
    std::string bytes;
  };

  // Puts itself in use (see FileSystemInUse) while it lives.
  FakeFileSystem() : inUse_(*this) {}

  // Makes the `nth` call (from 1) of `call` on a file or folder named `name`
  // (any name when empty) fail with `error`; StillAlone answers false
  // instead.
  void Fail(Call call, std::string name, int nth = 1,
            std::error_code error = std::make_error_code(std::errc::io_error));
  // Whether the chosen call has failed.
  bool Failed() const { return failed_; }

  // The changes made, in order.
  const std::vector<Change>& Changes() const { return changes_; }

  FileHandle Open(const std::filesystem::path& path, FileHandle::Access access, std::error_code& error) override;
  FileHandle OpenAlone(const std::filesystem::path& path, std::error_code& error) override;
  bool StillAlone(const FileHandle& file) override;
  std::size_t ReadAt(const FileHandle& file, std::uint64_t offset, char* bytes, std::size_t length) override;
  void WriteAt(FileHandle& file, std::uint64_t offset, std::string_view bytes) override;
  void Truncate(FileHandle& file, std::uint64_t size) override;
  void Flush(FileHandle& file) override;
  void Replace(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
               NewFileAccess access) override;
  bool MakeFolder(const std::filesystem::path& path, std::error_code& error) override;
  void Remove(const std::filesystem::path& path, std::error_code& error) override;
  void FlushFolder(const std::filesystem::path& folder) override;
  LockTry LockContents(FileHandle& file, const std::vector<LockRange>& ranges) override;
  // The calls in a folder opened once count as the calls they are named
  // after (OpenAt and CreateAt as kOpen), by the name's path.
  FileHandle OpenAt(const FolderHandle& folder, const std::string& name, FileHandle::Access access,
                    std::error_code& error) override;
  FileHandle CreateAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                      std::error_code& error) override;
  void ReplaceAt(const FolderHandle& folder, const std::string& name, std::initializer_list<std::string_view> parts,
                 NewEntryAccess access, std::error_code& error) override;
  bool MakeFolderAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                    std::error_code& error) override;
  void RemoveAt(const FolderHandle& folder, const std::string& name, bool isFolder, std::error_code& error) override;
  void FlushFolderAt(const FolderHandle& folder) override;

 private:
  // Whether this call is the one to fail; counts it.
  bool Fails(Call call, const std::filesystem::path& path);
  // Throws the chosen error when this call is the one to fail.
  void ThrowIfFails(Call call, const std::filesystem::path& path);
  const std::filesystem::path& PathOf(const FileHandle& file) const;

  FileSystemInUse inUse_;
  std::map<FileHandle::Native, std::filesystem::path> paths_;  // of the files opened through it
  std::vector<Change> changes_;
  Call failing_ = Call::kOpen;
  std::string failingName_;
  int failingNth_ = 0;  // 0: none
  int seen_ = 0;
  std::error_code error_;
  bool failed_ = false;
};

}  // namespace paytrans::test_support
