#include "exchange/exchange_file_lock.h"

#include <string>
#include <thread>

#include "base/failure.h"
#include "platform/durable_replacement.h"
#include "platform/file_lock.h"
#include "platform/replaceable_file.h"
#include "platform/user_names.h"

namespace paytrans {

namespace {

constexpr const char* kInFolder = PAYTRANS_TEXT("%1 in %2");
constexpr const char* kReadOnly = PAYTRANS_TEXT(
    "%1 is read-only for paytrans (user %2). paytrans removes the documents it imports from this file, so it must be "
    "able to write it: make %3 writable for %2 (for instance chmod u+w), then start paytrans again.");
constexpr const char* kHardLinks = PAYTRANS_TEXT(
    "%1 has %2 names (hard links). paytrans replaces the file when it removes imported documents, and the other names "
    "would keep them: make it one file (a symbolic link may point to it), then start paytrans again.");
constexpr const char* kOwner = PAYTRANS_TEXT(
    "%1 belongs to %2:%3, which paytrans (user %4) cannot give the file it puts in its place. Start paytrans as %2 or "
    "as root.");
constexpr const char* kFolderReadOnly = PAYTRANS_TEXT(
    "The folder %1 cannot be written by paytrans (user %2), which puts the finished %3 there: make the folder writable "
    "for %2, then start paytrans again.");
constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kCannotWrite = PAYTRANS_TEXT("%1 cannot be written by paytrans: %2");
constexpr const char* kLockedByOther = PAYTRANS_TEXT(
    "%1 is being written by another program, which holds a lock on it. Wait until it has finished, then start "
    "paytrans again.");
constexpr const char* kNotReplaceableWhileOpen = PAYTRANS_TEXT(
    "The folder %1 is on a file system where paytrans cannot put a finished exchange file in place of one that is "
    "open (that needs Windows 10 version 1709 or later and an NTFS folder). Nothing was changed.");

Message InFolder(const std::filesystem::path& file) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(file, ignored);
  return Message::Of(kInFolder, file.filename().string(), (absolute.empty() ? file : absolute).parent_path().string());
}

}  // namespace

void CheckReplaceable(const std::filesystem::path& file) {
  std::error_code error;
  const auto real = std::filesystem::canonical(file, error);
  if (error) return;
  const std::optional<ReplaceableFile> facts = ExamineReplaceable(real);
  if (!facts) return;
  const Message where = InFolder(file);
  const std::string user = CurrentUserName();
  if (!facts->writable) throw Failure(Message::Of(kReadOnly, where, user, real.string()));
  if (facts->names > 1) throw Failure(Message::Of(kHardLinks, where, std::to_string(facts->names)));
  if (const auto& owner = facts->foreignOwner)
    throw Failure(Message::Of(kOwner, where, owner->user, owner->group, user));
  const auto folder = real.parent_path();
  if (!facts->folderWritable)
    throw Failure(Message::Of(kFolderReadOnly, folder.string(), user, file.filename().string()));
  if (!ReplacesFilesHeldOpen(folder)) throw Failure(Message::Of(kNotReplaceableWhileOpen, folder.string()));
}

ExchangeFileLock ExchangeFileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience) {
  std::error_code error;
  FileHandle open = FileHandle::Open(file, FileHandle::Access::kReadWrite, error);
  if (error) {
    if (IsMissingFile(error)) {
      std::error_code ignored;
      const auto absolute = std::filesystem::absolute(file, ignored);
      throw Failure(Message::Of(kNotFoundIn, file.filename().string(),
                                (absolute.empty() ? file : absolute).parent_path().string()));
    }
    throw Failure(Message::Of(kCannotWrite, InFolder(file), SystemMessage(error)));
  }
  ExchangeFileLock lock(std::move(open));
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!TryLockContents(lock.file_)) {
    if (std::chrono::steady_clock::now() >= giveUp) throw Failure(Message::Of(kLockedByOther, InFolder(file)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return lock;
}

}  // namespace paytrans
