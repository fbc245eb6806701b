#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "exchange/opened_folder.h"
#include "platform/file_handle.h"

namespace paytrans {

// Keeps other paytrans processes away from an exchange folder while this one
// works on it. The lock goes with the object, or with the process however it
// ends. The locks that protect the exchange files themselves are theirs
// (ExchangeFileLock); this one keeps two runs from working side by side.
class FolderLock {
 public:
  // Opens `folder` (see OpenedFolder::Open) and takes the lock file
  // paytrans.lock in it, which must be paytrans's own (no link, one name,
  // the expected owner), and writes into it who holds it. Throws Failure
  // when another process holds it, naming the user whose paytrans that is
  // when the file says, or when the file cannot be made: on a read-only
  // file system "The exchange folder <folder> is on a file system mounted
  // read-only at <mount>. ...".
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder);
  // The same in the folder `folder` already open.
  static std::unique_ptr<FolderLock> Acquire(std::shared_ptr<const OpenedFolder> folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Throws Failure "paytrans.lock in <folder> was removed or replaced while
  // paytrans was importing ..." when the lock file's name no longer names
  // the file this lock holds (a clean-up of "stale" locks): another paytrans
  // could then take the folder.
  void CheckStillHeld() const;

  // The exchange folder, open.
  const std::shared_ptr<const OpenedFolder>& Folder() const { return folder_; }

 private:
  FolderLock(std::shared_ptr<const OpenedFolder> folder, FileHandle handle)
      : folder_(std::move(folder)), handle_(std::move(handle)) {}
  std::shared_ptr<const OpenedFolder> folder_;
  FileHandle handle_;
};

}  // namespace paytrans
