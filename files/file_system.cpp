#include "files/file_system.h"

namespace paytrans {

namespace {

// Every call straight to the platform.
class SystemFileSystem final : public FileSystem {
 public:
  FileHandle Open(const std::filesystem::path& path, FileHandle::Access access, std::error_code& error) override {
    return FileHandle::Open(path, access, error);
  }
  FileHandle OpenAlone(const std::filesystem::path& path, std::error_code& error) override {
    return FileHandle::OpenAlone(path, error);
  }
  bool StillAlone(const FileHandle& file) override { return file.StillAlone(); }
  std::size_t ReadAt(const FileHandle& file, std::uint64_t offset, char* bytes, std::size_t length) override {
    return file.ReadAt(offset, bytes, length);
  }
  void WriteAt(FileHandle& file, std::uint64_t offset, std::string_view bytes) override { file.WriteAt(offset, bytes); }
  void Truncate(FileHandle& file, std::uint64_t size) override { file.Truncate(size); }
  void Flush(FileHandle& file) override { file.Flush(); }
  void Replace(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
               NewFileAccess access) override {
    ReplaceDurably(target, parts, access);
  }
  bool MakeFolder(const std::filesystem::path& path, std::error_code& error) override {
    return std::filesystem::create_directory(path, error);
  }
  void Remove(const std::filesystem::path& path, std::error_code& error) override {
    std::filesystem::remove(path, error);
  }
  void FlushFolder(const std::filesystem::path& folder) override { paytrans::FlushFolder(folder); }
  LockTry LockContents(FileHandle& file, const std::vector<LockRange>& ranges) override {
    return TryLockContents(file, ranges);
  }
};

FileSystem*& InUse() {
  static FileSystem* files = &SystemFiles();
  return files;
}

}  // namespace

FileSystem& SystemFiles() {
  static SystemFileSystem files;
  return files;
}

FileSystem& Files() { return *InUse(); }

FileSystemInUse::FileSystemInUse(FileSystem& files) : before_(InUse()) { InUse() = &files; }

FileSystemInUse::~FileSystemInUse() { InUse() = before_; }

}  // namespace paytrans
