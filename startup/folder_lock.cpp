/*
 * Reserves an exchange folder for one process by locking a file in it, through a handle that the
 * returned FolderLock owns.
 */
#include "startup/folder_lock.h"

#include "base/failure.h"
#include "platform/file_lock.h"

namespace paytrans {

namespace {

constexpr const char* kLockNotOpened = PAYTRANS_TEXT("The lock file %1 could not be opened: %2");
constexpr const char* kAlreadyImporting = PAYTRANS_TEXT(
    "Another paytrans is already importing from %1. Wait until it has finished, then start paytrans "
    "again.");

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / "paytrans.lock";
  std::error_code error;
  FileHandle lockFile = FileHandle::OpenOrCreate(file, error);
  if (error) throw Failure(Message::Of(kLockNotOpened, file.string(), SystemMessage(error)));
  // The lock decides, not the file's existence, so a paytrans.lock left over from an earlier run
  // does not keep this one out.
  if (!TryLockWholeFile(lockFile)) throw Failure(Message::Of(kAlreadyImporting, folder.string()));
  return std::unique_ptr<FolderLock>(new FolderLock(std::move(lockFile)));
}

FolderLock::~FolderLock() = default;

}  // namespace paytrans
