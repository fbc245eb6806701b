#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_handle.h"

namespace paytrans {

// The exchange folder, or a folder of paytrans's own in it (.paytrans),
// opened once: every name paytrans keeps there (paytrans.lock,
// paytrans.imports, .paytrans and the journal in it) is reached through the
// open folder, never through a path, and no link at such a name is
// followed. Whatever is opened under one of those names is checked first:
// a regular file with one name (or a folder), of the user, of the folder's
// owner or, in a folder shared by its group, of that group (see
// JudgeOwnEntry). What paytrans makes is created exclusively, for the user
// alone (0600, a folder 0700) or, in a folder its group may write, for that
// group too (0660 and 0770 less the umask; the folder's setgid bit gives it
// the folder's group); an owner is never changed. Every failure is a
// Failure naming the entry, the folder and what to do.
class OpenedFolder {
 public:
  // Opens the exchange folder `folder` and judges it (see JudgeFolder):
  // one every user may write without the sticky bit is refused, and as
  // root one every user may write at all. Throws Failure "The exchange
  // folder <folder> was not found." when it is missing or not a folder.
  static std::shared_ptr<const OpenedFolder> Open(const std::filesystem::path& folder);

  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;
  OpenedFolder(OpenedFolder&&) = default;
  OpenedFolder& operator=(OpenedFolder&&) = default;

  const std::filesystem::path& Path() const { return handle_.Path(); }
  const FolderHandle& Handle() const { return handle_; }
  // Who may use what paytrans makes here.
  NewEntryAccess Access() const { return access_; }

  // Whether anything has the name `name`.
  bool Has(const std::string& name) const;

  // The own file `name`, checked, opened; nothing when there is none. Throws
  // Failure when it is not one of paytrans's own, and when it cannot be
  // opened with `access` (with the system's reason).
  std::optional<FileHandle> OpenOwnFile(const std::string& name, FileHandle::Access access) const;
  // The own file `name` for reading and writing, made when there is none.
  // `error` gets the system's reason when it can be neither opened nor made
  // (a folder or a file the user may not write); other failures throw.
  FileHandle OpenOrCreateOwnFile(const std::string& name, std::error_code& error) const;
  // Puts a file of `parts` in place of the own file `name` (or makes it):
  // written into a new temporary file in this folder, flushed, renamed over
  // `name`, and the folder flushed, so that a crash leaves the old file or
  // the new one.
  void ReplaceOwnFile(const std::string& name, std::initializer_list<std::string_view> parts) const;
  // Removes the own file `name`, if it is there.
  void RemoveOwnFile(const std::string& name) const;
  // Whether `name` still names the file open in `file`.
  bool StillNames(const std::string& name, const FileHandle& file) const;

  // The own folder `name` in this one, checked, opened; nothing when there
  // is none. `made`: it is made when there is none (and this folder
  // flushed).
  std::optional<OpenedFolder> OpenOwnFolder(const std::string& name, bool make = false) const;
  // Removes the own folder `name` that `opened` holds, with everything in
  // it, and flushes this folder. Throws Failure, touching nothing at the
  // name, when `name` no longer names that folder (it was renamed away and
  // something else, a link perhaps, put in its place).
  void RemoveOwnFolder(const std::string& name, const OpenedFolder& opened) const;

  // Makes the renames and removals in the folder durable.
  void Flush() const;

 private:
  OpenedFolder(FolderHandle handle, EntryFacts judgedBy, NewEntryAccess access)
      : handle_(std::move(handle)), judgedBy_(judgedBy), access_(access) {}
  // Throws Failure unless `entry` at `name` is paytrans's own.
  void CheckOwn(const std::string& name, const EntryFacts& entry, bool folderExpected) const;
  void RemoveContents() const;

  FolderHandle handle_;
  // The exchange folder's facts, by which entries are judged.
  EntryFacts judgedBy_;
  NewEntryAccess access_;
};

}  // namespace paytrans
