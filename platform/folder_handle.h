#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_handle.h"

namespace paytrans {

// What the system tells of one entry of a folder, or of an open folder,
// without following a link.
struct EntryFacts {
  enum class Kind { kFile, kFolder, kLink, kOther };
  Kind kind = Kind::kOther;
  // POSIX: the owner's and the group's numbers and the permission bits
  // (07777). Windows: 0; who may use the entry is in its access list.
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t mode = 0;
  // How many names the entry has (hard links).
  std::uint64_t links = 1;
  // Which file or folder it is: the same two numbers name the same one.
  std::uint64_t device = 0;
  std::uint64_t identity = 0;

  bool SameAs(const EntryFacts& other) const { return device == other.device && identity == other.identity; }
};

// Who may use what a FolderHandle makes.
enum class NewEntryAccess {
  // The user alone. POSIX: a file 0600, a folder 0700. Windows: an access
  // list of its own for the user, SYSTEM and Administrators.
  kOwnerOnly,
  // The user and the folder's group, no one else. POSIX: a file 0660, a
  // folder 0770, less what the umask takes away; the group is the folder's
  // where the folder has the setgid bit, as the system decides. Windows: what
  // the folder's access list hands down.
  kFolderGroup,
};

// An open folder, through which every name in it is reached: a name is
// looked up in this folder, whatever becomes of the folder's path, and no
// symbolic link (Windows: no reparse point) at a name is ever followed.
// Closed with the object. Operations that take an `error` set it and do
// nothing else on failure; the others throw std::system_error.
class FolderHandle {
 public:
  // Opens the folder `path` (links on the way to it are followed: the path
  // is the user's own choice).
  static FolderHandle Open(const std::filesystem::path& path, std::error_code& error);

  FolderHandle() = default;
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle();

  bool IsOpen() const;
  // The path the folder was opened by, for messages.
  const std::filesystem::path& Path() const { return path_; }

  // The open folder's own facts.
  EntryFacts Facts() const;
  // The facts of the open file `file`.
  static EntryFacts FactsOf(const FileHandle& file);
  // The facts of the entry `name`, a link as a link; nothing when there is
  // no such entry (`error` stays clear).
  std::optional<EntryFacts> FactsOf(const std::string& name, std::error_code& error) const;
  // The names in the folder, but for "." and "..".
  std::vector<std::string> Names() const;

  // Opens the existing file `name`; fails on a link (POSIX ELOOP, Windows
  // ERROR_CANT_ACCESS_FILE) and on a folder.
  FileHandle OpenFile(const std::string& name, FileHandle::Access access, std::error_code& error) const;
  // Makes the file `name` for reading and writing, exclusively: fails
  // (file_exists) when anything, a link too, has that name.
  FileHandle CreateNewFile(const std::string& name, NewEntryAccess access, std::error_code& error) const;
  // Opens the folder `name` in this one; fails on a link.
  FolderHandle OpenFolder(const std::string& name, std::error_code& error) const;
  // Makes the folder `name`; fails (file_exists) when anything has the name.
  void MakeFolder(const std::string& name, NewEntryAccess access, std::error_code& error) const;
  // Renames `from` to `to`, both in this folder, replacing a file at `to`
  // (a link at `to` is replaced, not followed).
  void Rename(const std::string& from, const std::string& to, std::error_code& error) const;
  // Removes the file (or link) `name`; `folder`: the empty folder `name`.
  void Remove(const std::string& name, std::error_code& error) const;
  void RemoveFolder(const std::string& name, std::error_code& error) const;
  // Makes the renames and removals in the folder survive a power cut (see
  // FlushFolder).
  void Flush() const;

#ifdef _WIN32
  using Native = void*;
#else
  using Native = int;
#endif

 private:
  FolderHandle(Native native, std::filesystem::path path) : native_(native), path_(std::move(path)) {}
#ifdef _WIN32
  Native native_ = nullptr;
#else
  Native native_ = -1;
#endif
  std::filesystem::path path_;
};

// Whether `error`, from opening an entry through a FolderHandle, says that
// a link stands at the name.
bool IsLinkAtName(const std::error_code& error);

// The number of the user who runs paytrans (POSIX: the effective user;
// Windows: 0), and whether that is the system's administrator (root).
std::uint32_t CurrentUserNumber();
bool RunsAsAdministrator();

// The name of the user with the number `owner` (the number itself when it
// has none; Windows: empty).
std::string UserNameOf(std::uint32_t owner);

}  // namespace paytrans
