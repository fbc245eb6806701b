#include "exchange/folder_lock.h"

#include "base/failure.h"
#include "platform/file_lock.h"
#include "platform/mount_point.h"
#include "platform/user_names.h"

namespace paytrans {

namespace {

constexpr const char* kLockFileName = "paytrans.lock";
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
constexpr const char* kAlreadyImportingBy = PAYTRANS_TEXT(
    "Another paytrans, of the user %2 on %3, is already importing from %1. Wait until it has finished, then start "
    "paytrans again.");
constexpr const char* kLockFileReplaced = PAYTRANS_TEXT(
    "%1 was removed or replaced while paytrans was importing, so another paytrans could start on the same folder. "
    "Nothing was imported. Do not remove paytrans.lock while paytrans runs; start paytrans again.");

// A lock file removed by someone and made again between the open and the
// lock would be locked in vain: the next paytrans opens the new one.
constexpr int kTries = 5;

// Why the lock file could not be opened, and what to do: a folder or a lock
// file paytrans may not write is named as such.
Failure LockFileFailure(const OpenedFolder& folder, const std::error_code& error) {
  const auto file = folder.Path() / kLockFileName;
  if (IsReadOnlyFileSystem(error))
    return Failure(Message::Of(kFolderReadOnly, folder.Path(), MountPointOf(folder.Path())));
  if (!IsWriteRefused(error)) return Failure(Message::Of(kLockNotOpened, file, SystemMessage(error)));
  if (folder.Has(kLockFileName)) return Failure(Message::Of(kLockFileNotWritable, file, CurrentUserName()));
  return Failure(Message::Of(kFolderNotWritable, folder.Path(), CurrentUserName()));
}

// Who holds the lock, as the holder writes it into the file: the user and
// the computer, one line each.
std::string HolderText() { return CurrentUserName() + "\n" + CurrentHostName() + "\n"; }

void WriteHolder(FileHandle& file) {
  try {
    file.Truncate(0);
    file.WriteAt(0, HolderText());
  } catch (const std::system_error&) {
    // Who holds the lock is told to others only where it can be.
  }
}

Failure HeldByAnother(const OpenedFolder& folder, const FileHandle& file) {
  std::string text(512, '\0');
  try {
    text.resize(file.ReadAt(0, text.data(), text.size()));
  } catch (const std::system_error&) {
    text.clear();
  }
  const auto user = text.find('\n');
  const auto host = user == std::string::npos ? std::string::npos : text.find('\n', user + 1);
  if (user == 0 || host == std::string::npos)
    return Failure(Message::Of(kAlreadyImporting, folder.Path()), FailureKind::kBusy);
  return Failure(
      Message::Of(kAlreadyImportingBy, folder.Path(), text.substr(0, user), text.substr(user + 1, host - user - 1)),
      FailureKind::kBusy);
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  return Acquire(OpenedFolder::Open(folder));
}

std::unique_ptr<FolderLock> FolderLock::Acquire(std::shared_ptr<const OpenedFolder> folder) {
  for (int attempt = 1;; ++attempt) {
    std::error_code error;
    FileHandle lockFile = folder->OpenOrCreateOwnFile(kLockFileName, error);
    if (error) throw LockFileFailure(*folder, error);
    if (!TryLockWholeFile(lockFile)) throw HeldByAnother(*folder, lockFile);
    if (folder->StillNames(kLockFileName, lockFile)) {
      WriteHolder(lockFile);
      return std::unique_ptr<FolderLock>(new FolderLock(std::move(folder), std::move(lockFile)));
    }
    if (attempt == kTries) throw Failure(Message::Of(kLockFileReplaced, folder->Path() / kLockFileName));
  }
}

FolderLock::~FolderLock() = default;

void FolderLock::CheckStillHeld() const {
  if (!folder_->StillNames(kLockFileName, handle_))
    throw Failure(Message::Of(kLockFileReplaced, folder_->Path() / kLockFileName));
}

}  // namespace paytrans
