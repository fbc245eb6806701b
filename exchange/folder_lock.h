#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/file_handle.h"

namespace paytrans {

// Keeps other paytrans processes away from an exchange folder while this one
// works on it. The lock goes with the object, or with the process however it
// ends. The locks that protect the exchange files themselves are theirs
// (ExchangeFileLock); this one keeps two runs from working side by side.
class FolderLock {
 public:
  // Takes the lock file paytrans.lock in `folder`. Throws Failure when
  // another process holds it, or when the file cannot be made: on a
  // read-only file system "The exchange folder <folder> is on a file system
  // mounted read-only at <mount>. ...".
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Throws Failure "paytrans.lock in <folder> was removed or replaced while
  // paytrans was importing ..." when the lock file's name no longer names
  // the file this lock holds (a clean-up of "stale" locks): another paytrans
  // could then take the folder.
  void CheckStillHeld() const;

 private:
  FolderLock(std::filesystem::path file, FileHandle handle) : file_(std::move(file)), handle_(std::move(handle)) {}
  std::filesystem::path file_;
  FileHandle handle_;
};

}  // namespace paytrans
