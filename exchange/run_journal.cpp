/*
 * Keeps a journal of a run's row changes in a work folder inside the exchange folder, and uses it
 * to bring the exchange files into step with the database. A run calls Write before its commit,
 * then MarkCommitted, then Apply, which changes the files and ends by discarding the journal. At a
 * later start, Recover reads a journal left behind and finishes it through Apply, drops it,
 * reverses it through Undo, or throws when it cannot decide. These steps share record_ and
 * rowsMoved_, so Write or Recover must have filled record_ before the files are touched.
 */
#include "exchange/run_journal.h"

#include <algorithm>
#include <system_error>

#include "base/crash_point.h"
#include "base/failure.h"
#include "exchange/import_record.h"
#include "exchange/in_place_changes.h"
#include "files/file_system.h"
#include "files/whole_file.h"
#include "platform/file_handle.h"

namespace paytrans {

namespace {

constexpr const char* kNotExamined = PAYTRANS_TEXT("%1 could not be examined: %2");
constexpr const char* kNotSaved = PAYTRANS_TEXT("%1 could not be saved: %2");
constexpr const char* kKeptWhere = PAYTRANS_TEXT("The run's journal is kept in %1.");
constexpr const char* kJournalUnreadable =
    PAYTRANS_TEXT("The journal of an interrupted run, %1, cannot be read: %2. Nothing was changed. %3");
constexpr const char* kChangedAfter = PAYTRANS_TEXT(
    "%1 was changed by another program after the run's documents were added to the database (row %2 is neither as "
    "paytrans read it nor as paytrans writes it), so paytrans cannot mark the imported documents in it without "
    "undoing that change. Nothing was changed in the exchange files. Put the row back as it was, or remove the "
    "documents the run imported from the file by hand and then delete %3; then start paytrans again.");
constexpr const char* kLayoutChangedAfter = PAYTRANS_TEXT(
    "%1 was changed by another program after the run's documents were added to the database (its header, its fields "
    "or the rows paytrans read are not what they were), so paytrans cannot mark the imported documents in it. "
    "Nothing was changed in the exchange files. Put the file back as it was, or remove the documents the run "
    "imported from the file by hand and then delete %2; then start paytrans again.");
constexpr const char* kStillOpen = PAYTRANS_TEXT(
    "The run interrupted in %1 has not ended in the database yet (its transaction %2 is still open). Nothing was "
    "changed; start paytrans again in a few minutes.");
constexpr const char* kOtherDatabase = PAYTRANS_TEXT(
    "The run interrupted in %1 wrote to the database %2 (created %3), but the settings now name %4 (created %5). "
    "Nothing was changed. Restore the settings, or, if the run's documents are not in the database the settings "
    "name, delete %6 and start paytrans again.");
constexpr const char* kOtherInstance = PAYTRANS_TEXT(
    "The run interrupted in %1 wrote to the database of identity %2, but the database the settings name now has the "
    "identity %3. Nothing was changed. Restore the settings, or, if the run's documents are not in the database the "
    "settings name, delete %4 and start paytrans again.");
// Placeholders are numbered by argument, not by their place in the text: here %3, the work folder,
// comes first. Keep the numbers matched to the order in Message::Of when rewording.
constexpr const char* kChangedUndo = PAYTRANS_TEXT(
    "The database does not hold the interrupted run whose journal is in %3 (the database was restored from a copy "
    "taken before the run), so paytrans puts the rows the run changed back as it read them; but row %2 of %1 is "
    "neither as paytrans read it nor as paytrans wrote it: another program changed it. Nothing was changed. Put the "
    "row back as it was, then delete %3 and start paytrans again.");
constexpr const char* kLayoutChangedUndo = PAYTRANS_TEXT(
    "The database does not hold the interrupted run whose journal is in %2 (the database was restored from a copy "
    "taken before the run), so paytrans puts the rows the run changed back as it read them; but another program "
    "changed the header of %1, its fields or the rows paytrans read. Nothing was changed. Put the file back as it "
    "was, then delete %2 and start paytrans again.");
constexpr const char* kCannotTell = PAYTRANS_TEXT(
    "paytrans cannot tell whether the run interrupted in %1 added its documents to the database: FACIALFINCAPTION "
    "holds rows with the IDs of the run's documents, but none written by the run's transaction %2. Nothing was "
    "changed. %3 If the run's documents are not in the database, delete %4 and start paytrans again.");

constexpr const char* kWorkFolderName = ".paytrans";
constexpr const char* kJournalName = "journal";

// One compacting file is enough to make the whole journal a compaction, for both Apply and
// Recover.
bool Compacts(const JournalRecord& record) {
  return std::any_of(record.files.begin(), record.files.end(), [](const JournalFile& file) { return file.Compacts(); });
}

}  // namespace

// The later initialisers read folder_ and workFolder_, so the class must declare the members in
// this order.
RunJournal::RunJournal(std::shared_ptr<const OpenedFolder> exchangeFolder)
    : folder_(std::move(exchangeFolder)),
      workFolder_(folder_->Path() / kWorkFolderName),
      journalFile_(workFolder_ / kJournalName) {}

RunJournal::RunJournal(const std::filesystem::path& exchangeFolder) : RunJournal(OpenedFolder::Open(exchangeFolder)) {}

// Opens the folder at first use and keeps it in work_. The pointer returned leads into work_, so
// it must not be used after Discard has reset it.
const OpenedFolder* RunJournal::WorkFolder(bool make) {
  if (!work_) work_ = folder_->OpenOwnFolder(kWorkFolderName, make);
  return work_ ? &*work_ : nullptr;
}

// Looks without creating the folder or keeping it open in work_. A work folder without a journal
// in it does not count as pending.
bool RunJournal::Pending() const {
  if (work_) return work_->Has(kJournalName);
  const auto work = folder_->OpenOwnFolder(kWorkFolderName);
  return work && work->Has(kJournalName);
}

Message RunJournal::KeptWhere() const { return Message::Of(kKeptWhere, workFolder_); }

void RunJournal::Write(JournalRecord record) {
  try {
    // Encoded before the record is moved from, and record_ is set only once the journal has been
    // saved.
    WorkFolder(true)->ReplaceOwnFile(kJournalName, {EncodeJournal(record)});
    record_ = std::move(record);
  } catch (...) {
    // A journal that failed part way is removed, so that the next start does not take it for an
    // interrupted run.
    try {
      Discard();
    } catch (const Failure&) {
      // What made the journal fail is what the user must hear of.
    }
    throw;
  }
  CrashPoint(CrashAt::kStaged);
}

void RunJournal::MarkCommitted() { AppendRecord(CommittedRecord(record_->transaction)); }

// Adds a mark behind the journal's existing bytes, leaving those as they are. The flush comes
// before the return because callers go on to change the exchange files on the strength of the
// mark.
void RunJournal::AppendRecord(std::string_view bytes) {
  const OpenedFolder* work = WorkFolder();
  std::optional<FileHandle> opened =
      work ? work->OpenOwnFile(kJournalName, FileHandle::Access::kReadWrite) : std::nullopt;
  try {
    // A missing folder or journal is thrown as a system error, so that it reaches the user through
    // the same message as a failed write.
    if (!opened) throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
    FileHandle& journal = *opened;
    Files().WriteAt(journal, journal.Size(), bytes);
    Files().Flush(journal);
    journal.Close();
  } catch (const std::system_error& failure) {
    throw Failure(Message::Of(kNotSaved, journalFile_, SystemMessage(failure.code())));
  }
}

// Can be run again after a crash at any step: the journal goes last, so until then the next start
// finds it and Recover comes back here.
void RunJournal::Apply(ExchangeFileLocks& locks) {
  // Every file is judged before a byte is written to either, so that the
  // documents are marked in both files or in neither.
  for (const JournalFile& file : record_->files) {
    ExchangeFileLock& lock = locks.ForRole(file.role);
    FollowRename(lock);
    const ChangesNow now = ReadChangesNow(lock, file, rowsMoved_);
    if (!now.layoutKept) throw Failure(Message::Of(kLayoutChangedAfter, ExchangeFileName(lock.Path()), workFolder_));
    // The journal counts rows from 0 and the message from 1, so row 4 is reported as row 5.
    if (now.changedRow)
      throw Failure(Message::Of(kChangedAfter, ExchangeFileName(lock.Path()), *now.changedRow + 1, workFolder_));
  }
  // The journal names rows by position. Once a compaction has moved them, a position may hold
  // another row, and writing the changes again would overwrite it.
  if (!rowsMoved_) {
    for (const JournalFile& file : record_->files) {
      CrashPoint(CrashAt::kReplacing);
      WriteChanges(locks.ForRole(file.role), file);
      CrashPoint(CrashAt::kReplaced);
    }
  }
  if (Compacts(*record_)) {
    // Once the rows are moved, the count a producer appended after is no
    // longer told by the rows alone: the journal says how far it got.
    if (!rowsMoved_) AppendRecord(RowsMovedRecord(record_->transaction));
    // Set only after the mark is in the journal, so that memory never claims more progress than a
    // restart could read back.
    rowsMoved_ = true;
    for (const JournalFile& file : record_->files) CutAfterLiveRows(locks.ForRole(file.role), file);
  }
  // The record of imports goes after the files, so that it never names
  // changes the files do not have yet.
  if (!record_->importRecord.empty()) folder_->ReplaceOwnFile(kImportRecordFile, {record_->importRecord});
  Discard();
}

// One flush of the exchange folder makes the journal's removal durable: once
// .paytrans is gone from it, so is the journal inside. Until then a crash
// may leave .paytrans with or without the journal, which the next start
// finishes or drops as before.
void RunJournal::Discard() {
  const OpenedFolder* work = WorkFolder();
  if (work == nullptr) return;
  work->RemoveOwnFile(kJournalName);
  folder_->RemoveOwnFolder(kWorkFolderName, *work);
  // Comes last because work points into work_ and RemoveOwnFolder still needs it.
  work_.reset();
}

// Each Failure raised inside, a missing journal included, is caught below and wrapped, so the user
// always learns the reason, that nothing was changed and where the journal is kept.
JournalRead RunJournal::ReadJournal() {
  try {
    const OpenedFolder* work = WorkFolder();
    std::optional<FileHandle> journal =
        work ? work->OpenOwnFile(kJournalName, FileHandle::Access::kRead) : std::nullopt;
    if (!journal)
      throw Failure(Message::Of(kNotExamined, journalFile_,
                                SystemMessage(std::make_error_code(std::errc::no_such_file_or_directory))));
    const FileBytes bytes = ReadWholeFile(*journal, journalFile_);
    return DecodeJournal({bytes.data(), bytes.size()});
  } catch (const Failure& failure) {
    throw Failure(Message::Of(kJournalUnreadable, journalFile_, failure.Text(), KeptWhere()));
  }
}

void RunJournal::Recover(ExchangeFileLocks& locks,
                         const std::function<CommitEvidence(const JournalRecord&)>& evidence) {
  if (!Pending()) {
    // What a run left before its journal was in place belongs to a run that
    // never reached its commit.
    Discard();
    return;
  }
  const JournalRead read = ReadJournal();
  record_ = read.record;
  rowsMoved_ = read.rowsMoved;
  // A compaction commits nothing: its rewrite is due once it is journaled.
  if (Compacts(read.record)) return Apply(locks);
  // A run with an ID is checked against the database even when the journal says it committed,
  // because the database may since have been restored from an older copy.
  if (!read.record.runId.empty()) return RecoverByTarget(locks, read, evidence(read.record));
  // Without a run ID the commit mark settles it, and the database is not asked.
  if (read.committed) return Apply(locks);
  const CommitEvidence shown = evidence(read.record);
  switch (JudgeCommit(read.record, shown)) {
    case CommitVerdict::kCommitted:
      // Saves the verdict first, so that if Apply is cut short the next start goes straight on
      // without asking the database again.
      MarkCommitted();
      return Apply(locks);
    case CommitVerdict::kNotCommitted:
      // The files are changed only after the commit, so dropping the journal is all there is to
      // do.
      return Discard();
    case CommitVerdict::kStillOpen:
      throw Failure(Message::Of(kStillOpen, folder_->Path(), read.record.transaction));
    case CommitVerdict::kOtherDatabase:
      throw Failure(Message::Of(kOtherDatabase, folder_->Path(), read.record.database.connection,
                                read.record.database.created, shown.database.connection, shown.database.created,
                                workFolder_));
    // Leaves the switch for the throw below it, which also catches a verdict that matches no case.
    case CommitVerdict::kCannotTell:
      break;
  }
  throw Failure(Message::Of(kCannotTell, folder_->Path(), read.record.transaction, KeptWhere(), workFolder_));
}

void RunJournal::RecoverByTarget(ExchangeFileLocks& locks, const JournalRead& read, const CommitEvidence& shown) {
  // Must come first: another database would not hold the run either, and its absence there would
  // lead to Undo.
  if (shown.instance != read.record.instance)
    throw Failure(Message::Of(kOtherInstance, folder_->Path(), read.record.instance, shown.instance, workFolder_));
  if (shown.runRecorded) {
    if (!read.committed) MarkCommitted();
    return Apply(locks);
  }
  // An open transaction may still commit, so the run's absence proves nothing yet and undoing now
  // could be wrong.
  if (shown.transactionActive) throw Failure(Message::Of(kStillOpen, folder_->Path(), read.record.transaction));
  // Reached when the run never committed or when a restore lost it. Either way the rows must end
  // up as the run read them.
  Undo(locks);
}

void RunJournal::Undo(ExchangeFileLocks& locks) {
  // Works on a copy with the two sides swapped, so the check treats the bytes read as the ones to
  // write. A row read as A and written as B becomes asRead B, asWritten A. record_ keeps its own
  // order, which WriteChangesBack is given below.
  std::vector<JournalFile> back = record_->files;
  for (JournalFile& file : back)
    for (RowChange& change : file.changes) std::swap(change.asRead, change.asWritten);
  for (const JournalFile& file : back) {
    ExchangeFileLock& lock = locks.ForRole(file.role);
    FollowRename(lock);
    // False because Recover sends a compaction straight to Apply, so no rows have been moved when
    // this runs.
    const ChangesNow now = ReadChangesNow(lock, file, false);
    if (!now.layoutKept) throw Failure(Message::Of(kLayoutChangedUndo, ExchangeFileName(lock.Path()), workFolder_));
    if (now.changedRow)
      throw Failure(Message::Of(kChangedUndo, ExchangeFileName(lock.Path()), *now.changedRow + 1, workFolder_));
  }
  // Starts only after both files have passed the checks above, so a refusal leaves neither half
  // restored. back and record_->files share their order, so one index serves both.
  for (std::size_t i = 0; i < back.size(); ++i) WriteChangesBack(locks.ForRole(back[i].role), record_->files[i]);
  // The journal stays until the rows are back, so an undo cut short is taken up again at the next
  // start.
  Discard();
}

}  // namespace paytrans
