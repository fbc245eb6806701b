#pragma once

#include <functional>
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

// Looks at the exchange folder without locking anything: it must be a
// folder, its caption.DBF and detail.DBF two files, each one paytrans may
// write when it is there (see CheckWritable). Throws Failure "The exchange
// folder <folder> was not found." followed by the settings file that names
// it, "The exchange folder <path>, named by ...
// is a file, not a folder. ..." for a file given as the folder, and as those
// checks do.
void CheckExchangeFolder(const Settings& settings);

// Checks the folder as CheckExchangeFolder does, takes the exchange
// folder's lock (a second paytrans on the same folder is refused), then
// locks both exchange files. Throws Failure as those steps do (a folder on
// a read-only file system is named with its mount, see FolderLock::Acquire).
LockedExchangeFolder LockExchangeFolder(const Settings& settings);

// Finishes or drops the run that was interrupted in the exchange folder
// `locked` holds (see RunJournal::Recover), with both files locked,
// asking the settings' target database, which `target` gives (or throws
// why it cannot), only when the journal needs it. Throws Failure as Recover
// does, or as `target` does.
void RecoverInterruptedRun(const Settings& settings, LockedExchangeFolder& locked,
                           const std::function<FbConnection&()>& target);

// Connects to the settings' target database, waiting at most the settings'
// connectTimeout for a server to answer. Throws the Failure of
// ExplainedConnectionFailure.
std::unique_ptr<FbConnection> ConnectTarget(const Settings& settings);

}  // namespace paytrans
