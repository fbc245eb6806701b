#pragma once

#include <memory>

#include "exchange/exchange_tables.h"
#include "exchange/folder_lock.h"
#include "firebird/fb_connection.h"
#include "startup/settings.h"

namespace paytrans {

// The settings' exchange folder, held for a run or a compaction: its lock
// file and both exchange files' locks.
struct LockedExchangeFolder {
  std::unique_ptr<FolderLock> folderLock;
  ExchangeFileLocks files;
};

// Takes the exchange folder's lock (a second paytrans on the same folder is
// refused), refuses exchange files paytrans may not write (see
// CheckWritable), then locks both exchange files. Throws Failure "The
// exchange folder <folder> was not found." followed by the settings file
// that names it, "The exchange folder <path>,
// named by ... is a file, not a folder. ..." for a file given as the folder,
// and as those steps do (a folder on a read-only file system is named with
// its mount, see FolderLock::Acquire).
LockedExchangeFolder LockExchangeFolder(const Settings& settings);

// Finishes or drops the run that was interrupted in the settings' exchange
// folder (see RunJournal::Recover), with both files locked in `locks`.
// Connects to the target database only when the journal needs to ask it;
// returns that connection, or nullptr. Throws Failure as Recover does, or
// with the database's message.
std::unique_ptr<FbConnection> RecoverInterruptedRun(const Settings& settings, ExchangeFileLocks& locks);

// Connects to the settings' target database.
std::unique_ptr<FbConnection> ConnectTarget(const Settings& settings);

}  // namespace paytrans
