/*
 * Passes file calls on to SystemFiles() while injecting one planned error and logging changes.
 * Each operation first asks Fails, directly or through ThrowIfFails, so an injected failure leaves
 * the disk untouched. Calls with an error_code report it there, StillAlone answers false, and the
 * others throw. Changes are logged only after the real call, so the log leaves out injected
 * failures. Calls that get only a handle find their path in paths_, which the opening methods
 * fill.
 */
#include "tests/support/fake_file_system.h"

namespace paytrans::test_support {

// Replaces any earlier plan and restarts the count, but keeps the changes logged so far. With nth
// 2 the first matching call passes, the second fails and the third passes again; nth 0 plans no
// failure.
void FakeFileSystem::Fail(Call call, std::string name, int nth, std::error_code error) {
  failing_ = call;
  failingName_ = std::move(name);
  failingNth_ = nth;
  seen_ = 0;
  error_ = error;
  failed_ = false;
}

bool FakeFileSystem::Fails(Call call, const std::filesystem::path& path) {
  if (failingNth_ == 0 || call != failing_) return false;
  // Only the last path component is compared, so the same name in two folders counts as one. A
  // path ending in a separator has an empty last component and matches no given name.
  if (!failingName_.empty() && path.filename().string() != failingName_) return false;
  // Reached only when call and name both match, so other calls do not use up the count.
  if (++seen_ != failingNth_) return false;
  failed_ = true;
  return true;
}

void FakeFileSystem::ThrowIfFails(Call call, const std::filesystem::path& path) {
  if (Fails(call, path)) throw std::system_error(error_);
}

const std::filesystem::path& FakeFileSystem::PathOf(const FileHandle& file) const {
  // Static because a reference to it is returned. A handle not opened through this object gets
  // this empty path, which matches only a plan without a name.
  static const std::filesystem::path unknown;
  const auto found = paths_.find(file.Get());
  return found == paths_.end() ? unknown : found->second;
}

FileHandle FakeFileSystem::Open(const std::filesystem::path& path, FileHandle::Access access, std::error_code& error) {
  if (Fails(Call::kOpen, path)) {
    error = error_;
    return {};
  }
  FileHandle file = SystemFiles().Open(path, access, error);
  // Entries are not removed when a file closes; if the system reuses the native handle, the new
  // path overwrites the old one here.
  if (!error) paths_[file.Get()] = path;
  return file;
}

FileHandle FakeFileSystem::OpenAlone(const std::filesystem::path& path, std::error_code& error) {
  if (Fails(Call::kOpenAlone, path)) {
    error = error_;
    return {};
  }
  FileHandle file = SystemFiles().OpenAlone(path, error);
  if (!error) paths_[file.Get()] = path;
  return file;
}

bool FakeFileSystem::StillAlone(const FileHandle& file) {
  // An injected failure answers false without asking the real file system.
  return !Fails(Call::kStillAlone, PathOf(file)) && SystemFiles().StillAlone(file);
}

std::size_t FakeFileSystem::ReadAt(const FileHandle& file, std::uint64_t offset, char* bytes, std::size_t length) {
  ThrowIfFails(Call::kRead, PathOf(file));
  return SystemFiles().ReadAt(file, offset, bytes, length);
}

void FakeFileSystem::WriteAt(FileHandle& file, std::uint64_t offset, std::string_view bytes) {
  ThrowIfFails(Call::kWrite, PathOf(file));
  SystemFiles().WriteAt(file, offset, bytes);
  // The bytes are copied because the view belongs to the caller and the log outlives the call.
  changes_.push_back({Call::kWrite, PathOf(file), offset, std::string(bytes)});
}

void FakeFileSystem::Truncate(FileHandle& file, std::uint64_t size) {
  ThrowIfFails(Call::kTruncate, PathOf(file));
  SystemFiles().Truncate(file, size);
  // The offset field holds the new size here.
  changes_.push_back({Call::kTruncate, PathOf(file), size, {}});
}

void FakeFileSystem::Flush(FileHandle& file) {
  ThrowIfFails(Call::kFlush, PathOf(file));
  SystemFiles().Flush(file);
  changes_.push_back({Call::kFlush, PathOf(file), 0, {}});
}

void FakeFileSystem::Replace(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                             NewFileAccess access) {
  ThrowIfFails(Call::kReplace, target);
  SystemFiles().Replace(target, parts, access);
  // The parts are joined, so the log shows the whole new content however the caller split it.
  std::string bytes;
  for (const std::string_view part : parts) bytes += part;
  changes_.push_back({Call::kReplace, target, 0, std::move(bytes)});
}

bool FakeFileSystem::MakeFolder(const std::filesystem::path& path, std::error_code& error) {
  if (Fails(Call::kMakeFolder, path)) {
    error = error_;
    return false;
  }
  const bool made = SystemFiles().MakeFolder(path, error);
  // Nothing is logged when the real call answers false, so the log names only folders it reported
  // as made.
  if (made) changes_.push_back({Call::kMakeFolder, path, 0, {}});
  return made;
}

void FakeFileSystem::Remove(const std::filesystem::path& path, std::error_code& error) {
  if (Fails(Call::kRemove, path)) {
    error = error_;
    return;
  }
  SystemFiles().Remove(path, error);
  if (!error) changes_.push_back({Call::kRemove, path, 0, {}});
}

void FakeFileSystem::FlushFolder(const std::filesystem::path& folder) {
  ThrowIfFails(Call::kFlushFolder, folder);
  SystemFiles().FlushFolder(folder);
  changes_.push_back({Call::kFlushFolder, folder, 0, {}});
}

LockTry FakeFileSystem::LockContents(FileHandle& file, const std::vector<LockRange>& ranges) {
  // An injected failure is thrown, not returned as a LockTry.
  ThrowIfFails(Call::kLock, PathOf(file));
  return SystemFiles().LockContents(file, ranges);
}

FileHandle FakeFileSystem::OpenAt(const FolderHandle& folder, const std::string& name, FileHandle::Access access,
                                  std::error_code& error) {
  // This joined path serves matching and logging only; the real call works from the folder handle
  // and the name.
  const auto path = folder.Path() / name;
  if (Fails(Call::kOpen, path)) {
    error = error_;
    return {};
  }
  FileHandle file = SystemFiles().OpenAt(folder, name, access, error);
  if (!error) paths_[file.Get()] = path;
  return file;
}

FileHandle FakeFileSystem::CreateAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                                    std::error_code& error) {
  const auto path = folder.Path() / name;
  if (Fails(Call::kOpen, path)) {
    error = error_;
    return {};
  }
  FileHandle file = SystemFiles().CreateAt(folder, name, access, error);
  // The creation itself is not logged; later writes, cuts and flushes through this handle are,
  // under this path.
  if (!error) paths_[file.Get()] = path;
  return file;
}

void FakeFileSystem::ReplaceAt(const FolderHandle& folder, const std::string& name,
                               std::initializer_list<std::string_view> parts, NewEntryAccess access,
                               std::error_code& error) {
  const auto path = folder.Path() / name;
  if (Fails(Call::kReplace, path)) {
    error = error_;
    return;
  }
  SystemFiles().ReplaceAt(folder, name, parts, access, error);
  // Leaves before logging, so a replacement that failed for real is absent from the changes.
  if (error) return;
  std::string bytes;
  for (const std::string_view part : parts) bytes += part;
  changes_.push_back({Call::kReplace, path, 0, std::move(bytes)});
}

bool FakeFileSystem::MakeFolderAt(const FolderHandle& folder, const std::string& name, NewEntryAccess access,
                                  std::error_code& error) {
  const auto path = folder.Path() / name;
  if (Fails(Call::kMakeFolder, path)) {
    error = error_;
    return false;
  }
  const bool made = SystemFiles().MakeFolderAt(folder, name, access, error);
  if (made) changes_.push_back({Call::kMakeFolder, path, 0, {}});
  return made;
}

void FakeFileSystem::RemoveAt(const FolderHandle& folder, const std::string& name, bool isFolder,
                              std::error_code& error) {
  const auto path = folder.Path() / name;
  if (Fails(Call::kRemove, path)) {
    error = error_;
    return;
  }
  SystemFiles().RemoveAt(folder, name, isFolder, error);
  // The log entry looks the same for a file and a folder, as isFolder is not kept.
  if (!error) changes_.push_back({Call::kRemove, path, 0, {}});
}

void FakeFileSystem::FlushFolderAt(const FolderHandle& folder) {
  // Without an error_code parameter, this one throws, unlike the other calls that take a folder
  // handle and a name.
  ThrowIfFails(Call::kFlushFolder, folder.Path());
  SystemFiles().FlushFolderAt(folder);
  changes_.push_back({Call::kFlushFolder, folder.Path(), 0, {}});
}

}  // namespace paytrans::test_support
