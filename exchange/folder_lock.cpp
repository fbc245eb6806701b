#include "exchange/folder_lock.h"

#include "base/failure.h"
#include "platform/file_lock.h"
#include "platform/mount_point.h"
#include "platform/user_names.h"

namespace paytrans {

namespace {

constexpr const char* kLockNotOpened = PAYTRANS_TEXT("The lock file %1 could not be opened: %2");
constexpr const char* kFolderNotWritable = PAYTRANS_TEXT(
    "paytrans (user %2) may not write in the exchange folder %1. It keeps its lock file paytrans.lock there and "
    "marks the documents it imports in the exchange files, so it must be able to write there: make the folder "
    "writable for %2, then start paytrans again.");
constexpr const char* kFolderReadOnly = PAYTRANS_TEXT(
    "The exchange folder %1 is on a file system mounted read-only at %2. paytrans keeps its lock file "
    "paytrans.lock there and marks the documents it imports in the exchange files, so it must be able to write "
    "there: have %2 mounted for writing, or copy the exchange files to a folder that can be written and name it as "
    "\"path\" under [1c] in the settings, then start paytrans again.");
constexpr const char* kLockFileNotWritable = PAYTRANS_TEXT(
    "paytrans (user %2) may not write its lock file %1, which another user's paytrans made. Make it writable for "
    "%2, or remove it while no paytrans runs, then start paytrans again.");
constexpr const char* kAlreadyImporting = PAYTRANS_TEXT(
    "Another paytrans is already importing from %1. Wait until it has finished, then start paytrans "
    "again.");
constexpr const char* kLockFileReplaced = PAYTRANS_TEXT(
    "%1 was removed or replaced while paytrans was importing, so another paytrans could start on the same folder. "
    "Nothing was imported. Do not remove paytrans.lock while paytrans runs; start paytrans again.");

// A lock file removed by someone and made again between the open and the
// lock would be locked in vain: the next paytrans opens the new one.
constexpr int kTries = 5;

// Why the lock file could not be opened, and what to do: a read-only file
// system by its mount, a folder or a lock file paytrans may not write as
// such.
Failure LockFileFailure(const std::filesystem::path& file, const std::error_code& error) {
  if (IsReadOnlyFileSystem(error))
    return Failure(Message::Of(kFolderReadOnly, file.parent_path(), MountPointOf(file.parent_path())));
  if (!IsWriteRefused(error)) return Failure(Message::Of(kLockNotOpened, file, SystemMessage(error)));
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored))
    return Failure(Message::Of(kLockFileNotWritable, file, CurrentUserName()));
  return Failure(Message::Of(kFolderNotWritable, file.parent_path(), CurrentUserName()));
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / "paytrans.lock";
  for (int attempt = 1;; ++attempt) {
    std::error_code error;
    FileHandle lockFile = FileHandle::OpenLockFile(file, error);
    if (error) throw LockFileFailure(file, error);
    if (!TryLockWholeFile(lockFile)) throw Failure(Message::Of(kAlreadyImporting, folder), FailureKind::kBusy);
    if (IsFileAt(lockFile, file)) return std::unique_ptr<FolderLock>(new FolderLock(file, std::move(lockFile)));
    if (attempt == kTries) throw Failure(Message::Of(kLockFileReplaced, file));
  }
}

FolderLock::~FolderLock() = default;

void FolderLock::CheckStillHeld() const {
  if (!IsFileAt(handle_, file_)) throw Failure(Message::Of(kLockFileReplaced, file_));
}

}  // namespace paytrans
