#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

#include "platform/file_handle.h"

namespace paytrans {

// Checks, before anything changes, that paytrans may put a finished file in
// place of the exchange file `file` (or of the file a symbolic link there
// points to) without harm to the program that writes it. Does nothing when
// the file does not exist (opening it reports that). Throws Failure:
// - "<name> in <folder> is read-only for paytrans (user <user>). paytrans
//   removes the documents it imports from this file, so it must be able to
//   write it: make <file> writable for <user> (for instance chmod u+w), then
//   start paytrans again." when the user may not write it (for root: no write
//   permission bit is set at all);
// - "<name> in <folder> has <n> names (hard links). paytrans replaces the file
//   when it removes imported documents, and the other names would keep them:
//   make it one file (a symbolic link may point to it), then start paytrans
//   again."
// - "<name> in <folder> belongs to <owner>:<group>, which paytrans (user
//   <user>) cannot give the file it puts in its place. Start paytrans as
//   <owner> or as root." when the owner or group could not be kept;
// - "The folder <folder> cannot be written by paytrans (user <user>) ..."
//   when the folder holding the file may not be written;
// - "The folder <folder> is on a file system where paytrans cannot put a
//   finished exchange file in place of one that is open ..." where renames
//   cannot replace an open file (see ReplacesFilesHeldOpen: some Windows
//   systems only).
void CheckReplaceable(const std::filesystem::path& file);

// An exchange file opened for writing with a write lock on its contents
// (see TryLockContents), which other programs that lock the file, on this
// machine or writing through a shared folder, see and respect. A symbolic
// link is followed: the lock is on the file it points to. The lock goes with
// the object, which may be moved.
class ExchangeFileLock {
 public:
  // Opens and locks `file`, trying again for up to `patience` while another
  // program holds a lock on it. Throws Failure "<name> was not found in
  // <folder>" for a missing file, "<name> in <folder> cannot be written by
  // paytrans: <system error>" when it cannot be opened for writing, and
  // "<name> in <folder> is being written by another program, which holds a
  // lock on it. Wait until it has finished, then start paytrans again."
  static ExchangeFileLock Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience);

  // The open file, as locked: after the file has been replaced by rename,
  // this still reads the old one.
  const FileHandle& File() const { return file_; }
  FileHandle& File() { return file_; }

 private:
  explicit ExchangeFileLock(FileHandle file) : file_(std::move(file)) {}
  FileHandle file_;
};

// How long a run waits for another program's lock on an exchange file, or
// for a row another program is half way through appending.
inline constexpr std::chrono::milliseconds kExchangePatience{3000};

}  // namespace paytrans
