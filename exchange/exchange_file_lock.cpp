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

std::string InFolder(const std::filesystem::path& file) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(file, ignored);
  return file.filename().string() + " in " + (absolute.empty() ? file : absolute).parent_path().string();
}

}  // namespace

void CheckReplaceable(const std::filesystem::path& file) {
  std::error_code error;
  const auto real = std::filesystem::canonical(file, error);
  if (error) return;
  const std::optional<ReplaceableFile> facts = ExamineReplaceable(real);
  if (!facts) return;
  const std::string where = InFolder(file);
  const std::string user = CurrentUserName();
  if (!facts->writable)
    throw Failure(where + " is read-only for paytrans (user " + user +
                  "). paytrans removes the documents it imports from this file, so it must be able to write it: "
                  "make " +
                  real.string() + " writable for " + user +
                  " (for instance chmod u+w), then start paytrans "
                  "again.");
  if (facts->names > 1)
    throw Failure(where + " has " + std::to_string(facts->names) +
                  " names (hard links). paytrans replaces the file when it removes imported documents, and the other "
                  "names would keep them: make it one file (a symbolic link may point to it), then start paytrans "
                  "again.");
  if (const auto& owner = facts->foreignOwner)
    throw Failure(where + " belongs to " + owner->user + ":" + owner->group + ", which paytrans (user " + user +
                  ") cannot give the file it puts in its place. Start paytrans as " + owner->user + " or as root.");
  const auto folder = real.parent_path();
  if (!facts->folderWritable)
    throw Failure("The folder " + folder.string() + " cannot be written by paytrans (user " + user +
                  "), which puts the finished " + file.filename().string() + " there: make the folder writable for " +
                  user + ", then start paytrans again.");
  if (!ReplacesFilesHeldOpen(folder))
    throw Failure("The folder " + folder.string() +
                  " is on a file system where paytrans cannot put a finished exchange file in place of one that is "
                  "open (that needs Windows 10 version 1709 or later and an NTFS folder). Nothing was changed.");
}

ExchangeFileLock ExchangeFileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience) {
  std::error_code error;
  FileHandle open = FileHandle::Open(file, FileHandle::Access::kReadWrite, error);
  if (error) {
    if (IsMissingFile(error)) {
      std::error_code ignored;
      const auto absolute = std::filesystem::absolute(file, ignored);
      throw Failure(file.filename().string() + " was not found in " +
                    (absolute.empty() ? file : absolute).parent_path().string());
    }
    throw Failure(InFolder(file) + " cannot be written by paytrans: " + SystemMessage(error));
  }
  ExchangeFileLock lock(std::move(open));
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!TryLockContents(lock.file_)) {
    if (std::chrono::steady_clock::now() >= giveUp)
      throw Failure(InFolder(file) +
                    " is being written by another program, which holds a lock on it. Wait until it has finished, then "
                    "start paytrans again.");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return lock;
}

}  // namespace paytrans
