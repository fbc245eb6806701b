/*
 * Works on the entries of a folder by name: each UTF-8 name is joined to the stored path, while
 * the handle keeps hold of the folder itself. OpenFile, CreateNewFile and OpenFolder go through
 * OpenEntry, which turns links away, and then check or set what is particular to them. MakeFolder,
 * Rename and the two removals hand the path straight to Windows. A handle's facts come from
 * FactsOfHandle, which throws when Windows does not give them.
 */
#include "platform/folder_handle.h"

#include <windows.h>

#include <utility>

#include "platform/file_privacy.h"
#include "platform/windows/system_error.h"

namespace paytrans {

// Windows reaches a name in a folder by its path; what keeps a planted link
// from being followed is that every open names FILE_FLAG_OPEN_REPARSE_POINT
// and refuses what turns out to be a reparse point (a symbolic link, a
// junction, a mount point), and that the exchange folder is held open
// without FILE_SHARE_DELETE, so that it cannot be renamed or removed
// meanwhile. A folder of the program's own inside it (.paytrans) is held
// with FILE_SHARE_DELETE: the program removes it while it holds it, after
// checking that the name still names the folder it holds.

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// IsLinkAtName compares with this same value, so a refused link can be told from other failures as
// long as both use it.
std::error_code LinkRefused() { return WindowsError(ERROR_CANT_ACCESS_FILE); }

EntryFacts FactsOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) throw std::system_error(LastWindowsError());
  EntryFacts facts;
  // The reparse bit is tested first because a junction carries the directory bit as well, and it
  // has to count as a link.
  facts.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryFacts::Kind::kLink
               : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)   ? EntryFacts::Kind::kFolder
                                                                      : EntryFacts::Kind::kFile;
  facts.links = info.nNumberOfLinks;
  facts.device = info.dwVolumeSerialNumber;
  // Windows gives the file index in two halves: a high part of 2 and a low part of 5 make
  // 0x200000005. It identifies a file only together with `device`, as another volume may use the
  // same index.
  facts.identity = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return facts;
}

// Opens `path` itself, a reparse point as one; refuses one that is.
HANDLE OpenEntry(const std::filesystem::path& path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                 std::error_code& error) {
  HANDLE handle = ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                flags | FILE_FLAG_OPEN_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastWindowsError(path.c_str());
    return nullptr;
  }
  error.clear();
  // The kind is asked of the handle and not of the path, so the answer concerns the very entry
  // that was opened, even if the name has come to mean another one since.
  try {
    if (FactsOfHandle(handle).kind == EntryFacts::Kind::kLink) error = LinkRefused();
  } catch (const std::system_error& failure) {
    error = failure.code();
  }
  // A refused link and a failed query both fall through to the close, so the caller gets either an
  // open handle or null with `error` set.
  if (!error) return handle;
  ::CloseHandle(handle);
  return nullptr;
}

}  // namespace

FolderHandle FolderHandle::Open(const std::filesystem::path& path, std::error_code& error) {
  // A link at `path` itself is followed here; links are refused for the names opened below the
  // folder.
  HANDLE handle =
      ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastWindowsError(path.c_str());
    return FolderHandle();
  }
  error.clear();
  return FolderHandle(handle, path);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : native_(std::exchange(other.native_, nullptr)), path_(std::move(other.path_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  // Without this test a move onto itself would close the handle and keep its dead value.
  if (this != &other) {
    if (native_ != nullptr) ::CloseHandle(native_);
    native_ = std::exchange(other.native_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

FolderHandle::~FolderHandle() {
  if (native_ != nullptr) ::CloseHandle(native_);
}

bool FolderHandle::IsOpen() const { return native_ != nullptr; }

EntryFacts FolderHandle::Facts() const { return FactsOfHandle(native_); }

EntryFacts FolderHandle::FactsOf(const FileHandle& file) { return FactsOfHandle(file.Get()); }

std::optional<EntryFacts> FolderHandle::FactsOf(const std::string& name, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  // Asking for the attributes alone lets this succeed on a file that another program has open
  // without sharing. The two flags make a link open as itself and let a folder open as well.
  HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A name that is not there is no failure: the result is empty and `error` is clear. Callers
    // have to look at `error` to tell a missing entry from one that could not be examined.
    error = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? std::error_code() : WindowsError(code);
    return std::nullopt;
  }
  error.clear();
  std::optional<EntryFacts> facts;
  try {
    facts = FactsOfHandle(handle);
  } catch (const std::system_error& failure) {
    error = failure.code();
  }
  ::CloseHandle(handle);
  return facts;
}

std::vector<std::string> FolderHandle::Names() const {
  std::vector<std::string> names;
  // This goes by the path, not the handle. The iterator leaves out "." and "..", and throws when
  // the folder cannot be read.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    // u8string gives a std::string before C++20 and a std::u8string from then on; copying by
    // iterators compiles with both.
    const auto name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  return names;
}

FileHandle FolderHandle::OpenFile(const std::string& name, FileHandle::Access access, std::error_code& error) const {
  const DWORD wanted = access == FileHandle::Access::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const auto path = path_ / std::filesystem::u8path(name);
  HANDLE handle = OpenEntry(path, wanted, kShareAll, OPEN_EXISTING, 0, error);
  if (handle != nullptr && FactsOfHandle(handle).kind != EntryFacts::Kind::kFile) {
    ::CloseHandle(handle);
    // Given the path, WindowsError turns this code into is_a_directory when the name belongs to a
    // folder.
    error = WindowsError(ERROR_ACCESS_DENIED, path.c_str());
    return FileHandle();
  }
  return FileHandle(handle);
}

FileHandle FolderHandle::CreateNewFile(const std::string& name, NewEntryAccess access, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  // DELETE: the new file may be renamed through its handle.
  HANDLE handle = OpenEntry(path, GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, CREATE_NEW, 0, error);
  if (handle == nullptr) return FileHandle();
  FileHandle file(handle);
  // CREATE_NEW fails on a name that is taken, so from here on the file is one that this call made,
  // and a failure may undo it.
  if (access == NewEntryAccess::kOwnerOnly) {
    try {
      MakeOwnerOnly(path);
    } catch (const std::system_error& failure) {
      error = failure.code();
      // The handle is closed before the delete, since a deleted file may keep its name until its
      // last handle is closed.
      file = FileHandle();
      ::DeleteFileW(path.c_str());
    }
  }
  return file;
}

FolderHandle FolderHandle::OpenFolder(const std::string& name, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  HANDLE handle = OpenEntry(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, error);
  if (handle == nullptr) return FolderHandle();
  // FILE_LIST_DIRECTORY is the same bit as FILE_READ_DATA, so a plain file opens here too and has
  // to be turned away by its kind.
  if (FactsOfHandle(handle).kind != EntryFacts::Kind::kFolder) {
    ::CloseHandle(handle);
    error = WindowsError(ERROR_DIRECTORY);
    return FolderHandle();
  }
  // The new object keeps the joined path, so names can be looked up below it in the same way.
  return FolderHandle(handle, path);
}

void FolderHandle::MakeFolder(const std::string& name, NewEntryAccess access, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  // A name already taken fails here, before any access list is touched; the removal further down
  // concerns a folder this call has just made.
  if (!::CreateDirectoryW(path.c_str(), nullptr)) {
    error = LastWindowsError(path.c_str());
    return;
  }
  error.clear();
  if (access != NewEntryAccess::kOwnerOnly) return;
  try {
    MakeOwnerOnly(path);
  } catch (const std::system_error& failure) {
    error = failure.code();
    ::RemoveDirectoryW(path.c_str());
  }
}

void FolderHandle::Rename(const std::string& from, const std::string& to, std::error_code& error) const {
  const auto source = path_ / std::filesystem::u8path(from);
  const auto target = path_ / std::filesystem::u8path(to);
  // A file already at `to` is replaced in the same call, so no separate delete is needed first.
  error = ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
              ? std::error_code()
              : LastWindowsError(source.c_str());
}

void FolderHandle::Remove(const std::string& name, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  // For a symbolic link DeleteFileW removes the link and leaves its target alone.
  error = ::DeleteFileW(path.c_str()) ? std::error_code() : LastWindowsError(path.c_str());
}

void FolderHandle::RemoveFolder(const std::string& name, std::error_code& error) const {
  const auto path = path_ / std::filesystem::u8path(name);
  // Windows removes only an empty folder, so the contents have to go first.
  error = ::RemoveDirectoryW(path.c_str()) ? std::error_code() : LastWindowsError(path.c_str());
}

// Windows cannot flush a folder without administrator rights; its renames
// are written through.
void FolderHandle::Flush() const {}

bool IsLinkAtName(const std::error_code& error) { return error == LinkRefused(); }

// Every user has the number 0 here, and UserNameOf answers each number with an empty name, so
// users cannot be told apart by number on Windows.
std::uint32_t CurrentUserNumber() { return 0; }

bool RunsAsAdministrator() { return false; }

std::string UserNameOf(std::uint32_t) { return {}; }

}  // namespace paytrans
