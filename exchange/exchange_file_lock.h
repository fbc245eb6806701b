#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/message.h"
#include "platform/file_handle.h"
#include "platform/file_lock.h"

namespace paytrans {

// Checks, before anything changes, that paytrans may write the exchange file
// `file` (or the file a symbolic link there points to) in place. Does
// nothing when the file does not exist (opening it reports that). Throws
// Failure "<name> in <folder> is read-only for paytrans (user <user>).
// paytrans marks the documents it imports in this file, so it must be able
// to write it: make <file> writable for <user> (for instance chmod u+w), then
// start paytrans again." when the user may not write it (for root: no write
// permission bit is set at all).
void CheckWritable(const std::filesystem::path& file);

// An exchange file opened for reading and writing, with the locks that the
// programs which write such files take and respect:
// - a write lock on its contents where the producer locks its records (see
//   TryLockContents), which programs that lock records or the file through
//   fcntl, OFD locks or LockFileEx see, on this machine or through a shared
//   folder;
// - on POSIX, a shared flock (see TryShareWholeFile), which programs that
//   keep the table open share, and which keeps out their PACK and ZAP.
// Every read and write of the file during a run goes through File(): the
// locks are on that open file and on no other descriptor. A symbolic link
// is followed. The locks go with the object, which may be moved.
class ExchangeFileLock {
 public:
  // Opens `file` and takes all of its locks, or none: while another program
  // holds a conflicting one, gives back what it took and tries again, more
  // slowly each time, for up to `patience`. Throws Failure "<name> was not
  // found in <folder>" for a missing file, "<name> in <folder> cannot be
  // written by paytrans: <system error>" when it cannot be opened for
  // writing, "<name> in <folder> is being written by another program, which
  // holds a lock on it. Wait until it has finished, then start paytrans
  // again." when the patience runs out, and "<name> in <folder> cannot be
  // locked: <system error>. ..." when the system refuses a lock for any other
  // reason (a lock that is not held protects nothing).
  // `recordLocks` are the ranges where the producer locks its records.
  static ExchangeFileLock Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience,
                                  const std::vector<LockRange>& recordLocks = kCommonRecordLockRanges);

  // Opens `file` as FileHandle::OpenAlone does and takes all of its locks at
  // once, without waiting: nullopt when another program has the file open
  // or holds a lock on it, and when the system cannot tell.
  static std::optional<ExchangeFileLock> AcquireAlone(
      const std::filesystem::path& file, const std::vector<LockRange>& recordLocks = kCommonRecordLockRanges);

  // The path the file was opened by.
  const std::filesystem::path& Path() const { return path_; }

  // The open file, as locked: when another file has been renamed over the
  // path since, this still reads the old one.
  const FileHandle& File() const { return file_; }
  FileHandle& File() { return file_; }

  // Whether the path still names the locked file.
  bool StillAtPath() const;

  // For a file held alone (AcquireAlone): whether it still is, no other
  // program having asked to open it since (see FileHandle::StillAlone).
  // True for a file locked by Acquire, which others may hold open anyway.
  bool StillAlone() const;

  // The ranges of the producer's record locks this lock covers.
  const std::vector<LockRange>& RecordLocks() const { return recordLocks_; }

 private:
  ExchangeFileLock(std::filesystem::path path, FileHandle file, std::vector<LockRange> recordLocks, bool alone = false)
      : path_(std::move(path)), file_(std::move(file)), recordLocks_(std::move(recordLocks)), alone_(alone) {}
  std::filesystem::path path_;
  FileHandle file_;
  std::vector<LockRange> recordLocks_;
  bool alone_ = false;
};

// How long a run waits for another program's lock on an exchange file, or
// for a row another program is half way through appending.
inline constexpr std::chrono::milliseconds kExchangePatience{3000};

// "<name> in <folder>", as messages name an exchange file.
Message ExchangeFileName(const std::filesystem::path& file);

}  // namespace paytrans
