#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/file_handle.h"

namespace paytrans {

// Keeps other paytrans processes away from an exchange folder while this one
// works on it. The lock goes with the object, or with the process however it
// ends.
class FolderLock {
 public:
  // Takes the lock file paytrans.lock in `folder`. Throws Failure when
  // another process holds it, or when the file cannot be made.
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(FileHandle file) : file_(std::move(file)) {}
  FileHandle file_;
};

}  // namespace paytrans
