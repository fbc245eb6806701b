/*
 * Carries file calls to the platform and keeps the pointer that decides which FileSystem Files()
 * hands out. Most calls are passed on unchanged; the ones made in an opened folder also build a
 * whole replacement out of single steps and turn some outcomes, such as a name already gone, into
 * success. FileSystemInUse swaps the pointer and puts the former one back, so nested objects must
 * end in reverse order of their making.
 */
#include "files/file_system.h"

#include <random>
#include <string>

namespace paytrans {

namespace {

// The name is only likely to be free, so the caller must create the file exclusively and try again
// on a clash. For "journal" it gives something like ".journal.48213.tmp", in the same folder as
// the target. Each thread has its own generator, so no lock is needed.
std::string TemporaryName(const std::string& name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return "." + name + "." + std::to_string(random() % 1000000000000ULL) + ".tmp";
}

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
  // The qualification matters: without it the name would find this member first and call itself
  // without end.
  void FlushFolder(const std::filesystem::path& folder) override { paytrans::FlushFolder(folder); }
  LockTry LockContents(FileHandle& file, const std::vector<LockRange>& ranges) override {
    return TryLockContents(file, ranges);
  }
  FileHandle OpenAt(const FolderHandle& folder, const std::string& name, FileHandle::Access access,
                    std::error_code& error) override {
    return folder.OpenFile(name, access, error);
  }
  FileHandle CreateAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                      std::error_code& error) override {
    return folder.CreateNewFile(name, access, error);
  }
  void ReplaceAt(const FolderHandle& folder, const std::string& name, std::initializer_list<std::string_view> parts,
                 NewEntryAccess access, std::error_code& error) override {
    std::string temporary;
    FileHandle file;
    // Only a taken name is tried again, each time with a new random one. Attempts run from 0 to
    // 100, so the 101st clash gives up with file_exists left in the error; any other error ends at
    // once, with no temporary file to remove.
    for (int attempt = 0; !file.IsOpen(); ++attempt) {
      temporary = TemporaryName(name);
      file = folder.CreateNewFile(temporary, access, error);
      if (error && (error != std::errc::file_exists || attempt >= 100)) return;
    }
    std::error_code ignored;
    try {
      for (const std::string_view part : parts) file.Write(part);
      // Flushed before the rename, so that the final name does not come to stand for contents that
      // a power cut could still lose.
      file.Flush();
      file.Close();
    } catch (const std::system_error& failure) {
      error = failure.code();
      // The removal reports into its own variable, so the caller sees why the write failed, not
      // how the clean-up went.
      folder.Remove(temporary, ignored);
      return;
    }
    folder.Rename(temporary, name, error);
    if (error) {
      folder.Remove(temporary, ignored);
      return;
    }
    // The new contents already stand under the name here, so an error from this flush means
    // "replaced, but perhaps not durably", and nothing is rolled back.
    try {
      folder.Flush();
    } catch (const std::system_error& failure) {
      error = failure.code();
    }
  }
  bool MakeFolderAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                    std::error_code& error) override {
    folder.MakeFolder(name, access, error);
    // A file with this name ends here too, so false without an error does not prove that a folder
    // is there.
    if (error == std::errc::file_exists) {
      error.clear();
      return false;
    }
    return !error;
  }
  void RemoveAt(const FolderHandle& folder, const std::string& name, bool isFolder, std::error_code& error) override {
    if (isFolder)
      folder.RemoveFolder(name, error);
    else
      folder.Remove(name, error);
    if (IsMissingFile(error)) error.clear();
  }
  void FlushFolderAt(const FolderHandle& folder) override { folder.Flush(); }
};

// Returns the pointer itself by reference, so that FileSystemInUse can assign through it. Being
// set on first use, it also works for calls made while other statics are still being initialised.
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
