/*
 * Checks and locks the exchange folder, and settles an interrupted run by what the target database
 * shows of it. LockExchangeFolder comes first, since RecoverInterruptedRun works on the
 * LockedExchangeFolder it returns. During recovery the journal calls back into EvidenceOf, which
 * puts the target's answers about the journal's transaction into a CommitEvidence. The decision to
 * finish or drop the run stays with RunJournal::Recover.
 */
#include "startup/exchange_folder.h"

#include "base/failure.h"
#include "exchange/exchange_file_lock.h"
#include "exchange/run_journal.h"
#include "startup/connection_failure.h"
#include "target_database/run_row.h"
#include "target_database/target_reader.h"

namespace paytrans {

namespace {

constexpr const char* kNoExchangeFolder = PAYTRANS_TEXT("The exchange folder %1 was not found.");
constexpr const char* kFolderIsAFile = PAYTRANS_TEXT(
    "The exchange folder %2, named by \"path\" under [1c] in the settings file %1, is a file, not a folder. Name "
    "the folder that holds caption.DBF and detail.DBF there (for this file, %3), then start paytrans again.");
constexpr const char* kNamedBy = PAYTRANS_TEXT("%1 The settings file %2 names it (path in [1c]).");
constexpr const char* kOneFileTwice = PAYTRANS_TEXT(
    "%1 and %2 in %3 are the same file (one is a link to the other), but the headers and their lines need a file "
    "each. Put the two tables back as two files.");

// What the target shows of the run a journal describes.
CommitEvidence EvidenceOf(FbConnection& target, const JournalRecord& record) {
  TargetReader reader(target);
  CommitEvidence evidence;
  // These two are filled in for either kind of journal; what follows depends on whether the record
  // carries a run id.
  evidence.transactionActive = reader.TransactionActive(record.transaction);
  evidence.database = {target.Database(), reader.DatabaseCreated()};
  if (!record.runId.empty()) {
    // The run's record in the target decides; the rows' versions are not
    // asked.
    evidence.instance = InstanceSeen(reader).identity;
    evidence.runRecorded = RunRecorded(reader, record.runId);
    return evidence;
  }
  for (const auto& [table, ids] :
       {std::pair{"FACIALFINCAPTION", &record.headerIds}, std::pair{"FACIALFINDETAIL", &record.lineIds}}) {
    const auto rows = reader.RowsWrittenBy(table, *ids, record.transaction);
    evidence.rowsByTheRun += rows.byTransaction;
    evidence.rowsByOthers += rows.byOthers;
    // One row written by the run is enough, so the lines are asked about only when no header row
    // was found. rowsByOthers then covers just the tables asked.
    if (evidence.rowsByTheRun > 0) break;
  }
  return evidence;
}

}  // namespace

void CheckExchangeFolder(const Settings& settings) {
  const auto& folder = settings.exchangeFolder;
  std::error_code error;
  // With an error code passed, a missing path does not throw here: it fails both tests for
  // existence and is reported as not found below.
  const auto status = std::filesystem::status(folder, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    throw Failure(Message::Of(kFolderIsAFile, settings.file, folder, folder.parent_path()), FailureKind::kSettings);
  if (!std::filesystem::is_directory(status)) {
    const Message missing = Message::Of(kNoExchangeFolder, folder);
    // Settings that came from no file have none to name, so the plain message is used alone.
    throw Failure(settings.file.empty() ? missing : Message::Of(kNamedBy, missing, settings.file),
                  FailureKind::kSettings);
  }
  const auto caption = FindExchangeFile(folder, ExchangeTables::kCaptionFile);
  const auto detail = FindExchangeFile(folder, ExchangeTables::kDetailFile);
  // A missing file makes equivalent yield false instead of throwing, so the check refuses only two
  // names that lead to one existing file.
  if (std::filesystem::equivalent(caption, detail, error) && !error)
    throw Failure(Message::Of(kOneFileTwice, caption.filename(), detail.filename(), folder));
  for (const auto& file : {caption, detail}) CheckWritable(file);
}

LockedExchangeFolder LockExchangeFolder(const Settings& settings) {
  const auto& folder = settings.exchangeFolder;
  CheckExchangeFolder(settings);
  // Held in a local until the return, so that a throw from the second check or from the files'
  // locks destroys it and leaves no half-locked folder behind.
  auto folderLock = FolderLock::Acquire(folder);
  // Looked at again under the lock: the files may have changed meanwhile.
  CheckExchangeFolder(settings);
  // The files' locks come before the journal is read: no journal is made
  // good or dropped while another program may be writing the files.
  return {std::move(folderLock), ExchangeFileLocks::Acquire(folder, settings.recordLocks)};
}

std::unique_ptr<FbConnection> ConnectTarget(const Settings& settings) {
  try {
    return FbConnection::Open(
        ConnectionParams{settings.server, settings.user, settings.password, settings.connectTimeout});
  } catch (const DatabaseFailure& failure) {
    // Only a DatabaseFailure is reworded with the settings; any other exception passes through
    // unchanged.
    throw ExplainedConnectionFailure(settings, failure);
  }
}

void RecoverInterruptedRun(const Settings&, LockedExchangeFolder& locked,
                           const std::function<FbConnection&()>& target) {
  // target() is called inside the callback, so no connection is asked for unless Recover wants
  // evidence.
  RunJournal(locked.folderLock->Folder()).Recover(locked.files, [&](const JournalRecord& record) {
    return EvidenceOf(target(), record);
  });
}

}  // namespace paytrans
