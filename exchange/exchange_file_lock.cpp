/*
 * Opens an exchange file for writing in place and takes two kinds of lock through that one handle:
 * a shared one on the whole file and those on the record ranges. CheckWritable is a separate,
 * earlier test that turns a lack of permission into advice on who can grant it. Acquire retries
 * until its deadline and explains a failure, while AcquireAlone tries once and answers nullopt.
 * Both rely on TryAllLocks, so an ExchangeFileLock is built only once its locks are held.
 */
#include "exchange/exchange_file_lock.h"

#include <algorithm>
#include <string>
#include <thread>

#include "base/failure.h"
#include "files/file_system.h"
#include "platform/file_lock.h"
#include "platform/user_names.h"
#include "platform/writable_file.h"

namespace paytrans {

namespace {

constexpr const char* kInFolder = PAYTRANS_TEXT("%1 in %2");
constexpr const char* kReadOnly = PAYTRANS_TEXT(
    "%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be "
    "able to write it: make %3 writable for %2, then start paytrans again.");
constexpr const char* kReadOnlyOwnFile = PAYTRANS_TEXT(
    "%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be "
    "able to write it: make it writable with chmod u+w %3, then start paytrans again.");
constexpr const char* kReadOnlyOthersFile = PAYTRANS_TEXT(
    "%1 is read-only for paytrans (user %2). paytrans marks the documents it imports in this file, so it must be "
    "able to write it: %3 belongs to the user %4, so %4 or an administrator must make it writable for %2, then "
    "start paytrans again.");
constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kCannotWrite = PAYTRANS_TEXT("%1 cannot be written by paytrans: %2");
constexpr const char* kLockedByOther = PAYTRANS_TEXT(
    "%1 is being written by another program, which holds a lock on it. Wait until it has finished, then start "
    "paytrans again.");
constexpr const char* kCannotLock = PAYTRANS_TEXT(
    "%1 cannot be locked: %2. paytrans imports only from files it can lock, so that the program that writes them "
    "knows to wait; keep the exchange folder on a file system that keeps locks.");

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::error_code ignored;
  // A bare file name has no parent folder, so the path is made absolute first. If that fails, the
  // path is used as given, because this runs while a message is being built.
  const auto absolute = std::filesystem::absolute(file, ignored);
  return (absolute.empty() ? file : absolute).parent_path();
}

// Every lock of `file`, or none.
bool TryAllLocks(FileHandle& file, const std::vector<LockRange>& recordLocks) {
  if (TryShareWholeFile(file) != LockTry::kTaken) return false;
  if (Files().LockContents(file, recordLocks) == LockTry::kTaken) return true;
  // Keeping the first lock through the caller's pause could hold up the very program being waited
  // for.
  UnshareWholeFile(file);
  return false;
}

}  // namespace

Message ExchangeFileName(const std::filesystem::path& file) {
  return Message::Of(kInFolder, file.filename(), FolderOf(file));
}

void CheckWritable(const std::filesystem::path& file) {
  std::error_code error;
  // Links are resolved so that the permission, the owner and the path in the advice are those of
  // the file itself.
  const auto real = std::filesystem::canonical(file, error);
  if (error) return;
  // When the system gives no answer the file counts as writable; opening it will then show.
  if (MayWriteFile(real).value_or(true)) return;
  const std::string user = CurrentUserName();
  const std::optional<std::string> owner = FileOwnerName(real);
  // The advice depends on the owner: unknown gets the general text, the user's own file gets a
  // chmod command, and another user's file names that user.
  if (!owner) throw Failure(Message::Of(kReadOnly, ExchangeFileName(file), user, real));
  if (*owner == user) throw Failure(Message::Of(kReadOnlyOwnFile, ExchangeFileName(file), user, real));
  throw Failure(Message::Of(kReadOnlyOthersFile, ExchangeFileName(file), user, real, *owner));
}

ExchangeFileLock ExchangeFileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience,
                                           const std::vector<LockRange>& recordLocks) {
  std::error_code error;
  FileHandle open = Files().Open(file, FileHandle::Access::kReadWrite, error);
  if (error) {
    if (IsMissingFile(error)) throw Failure(Message::Of(kNotFoundIn, file.filename(), FolderOf(file)));
    throw Failure(Message::Of(kCannotWrite, ExchangeFileName(file), SystemMessage(error)));
  }
  // A steady clock keeps the wait the same length when the system time is changed.
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  std::chrono::milliseconds pause{10};
  try {
    while (!TryAllLocks(open, recordLocks)) {
      // The deadline is checked only after a failed try, so a patience of zero still gives one
      // try. The kind kBusy sets this failure apart from the others thrown here.
      if (std::chrono::steady_clock::now() >= giveUp)
        throw Failure(Message::Of(kLockedByOther, ExchangeFileName(file)), FailureKind::kBusy);
      std::this_thread::sleep_for(pause);
      // The pauses run 10, 20, 40, 80, 160 and then 200 ms each. The last is not shortened to fit,
      // so the wait can pass the deadline by about one pause.
      pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
  } catch (const std::system_error& refused) {
    // An error from the system, unlike a lock held by someone else, ends the retries at once.
    throw Failure(Message::Of(kCannotLock, ExchangeFileName(file), SystemMessage(refused.code())));
  }
  return ExchangeFileLock(file, std::move(open), recordLocks);
}

std::optional<ExchangeFileLock> ExchangeFileLock::AcquireAlone(const std::filesystem::path& file,
                                                               const std::vector<LockRange>& recordLocks) {
  std::error_code error;
  FileHandle open = Files().OpenAlone(file, error);
  // Any error in opening, a missing file included, becomes nullopt; Acquire is the call that names
  // the reason.
  if (error) return std::nullopt;
  try {
    if (!TryAllLocks(open, recordLocks)) return std::nullopt;
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  return ExchangeFileLock(file, std::move(open), recordLocks, true);
}

bool ExchangeFileLock::StillAtPath() const { return IsFileAt(file_, path_); }

// For a lock from Acquire alone_ is false, so the answer is true without asking the system.
bool ExchangeFileLock::StillAlone() const { return !alone_ || Files().StillAlone(file_); }

}  // namespace paytrans
