#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "exchange/commit_verdict.h"
#include "exchange/exchange_tables.h"
#include "exchange/journal_format.h"
#include "exchange/opened_folder.h"

namespace paytrans {

// Ties the changes a run makes to the exchange files to the commit of its
// target rows, so that a run interrupted at any point (a failure, a kill, a
// power cut) ends up either wholly done or wholly undone, while the files
// stay where they are, open to the programs that share them:
//   1. Write(): before the commit, every row the run changes, as read and as
//      it will be, the files' headers, the run's transaction and database and
//      the IDs of the headers it appends go into the journal
//      .paytrans/journal in the exchange folder, durably.
//   2. The target rows are committed; MarkCommitted() then records that in
//      the journal, durably.
//   3. Apply(): every row to change is checked first, in both files: as
//      read, as written, or a mix of the two bytes by bytes (the run's own
//      write cut short); then the rows are written in place, the files
//      flushed, the record of imports written, and the journal removed. A
//      compaction records in the journal when its rows are moved, then
//      lowers the row counts and cuts the files (see CutAfterLiveRows).
// Until step 3 the exchange files are as the run read them. At the next
// start, Recover() makes the journal's changes when its commit is recorded
// or shown by the target, and drops the journal when the target shows that
// the commit did not happen. The files' locks are held throughout.
// .paytrans, the journal and the record of imports are reached through the
// open exchange folder and .paytrans, opened once (see OpenedFolder): a
// link put at either name is refused and nothing it names is touched.
class RunJournal {
 public:
  explicit RunJournal(std::shared_ptr<const OpenedFolder> exchangeFolder);
  // Opens the exchange folder `exchangeFolder` (see OpenedFolder::Open).
  explicit RunJournal(const std::filesystem::path& exchangeFolder);

  // Whether an interrupted run left a journal. Throws Failure when that
  // cannot be told (the folder cannot be read).
  bool Pending() const;

  // Writes the journal for `record`: into a temporary file, flushed, renamed
  // into place, and the folder flushed. Throws Failure (disk full, no
  // permission) after removing what it wrote.
  void Write(JournalRecord record);

  // After the commit: appends the committed record and flushes it. Throws
  // Failure when it cannot be written (the journal then stays as it was,
  // and the next start asks the target).
  void MarkCommitted();

  // Makes the journal's changes through `locks` (see the steps above) and
  // removes the journal. A file whose header or changed rows another program
  // has changed stops it before any byte is written, with Failure "<name> in
  // <folder> was changed by another program after the run's documents were
  // added to the database ...", keeping the journal; so does a file that can
  // be neither read nor written.
  void Apply(ExchangeFileLocks& locks);

  // Drops the journal and whatever else is in .paytrans. Throws Failure
  // when one of them cannot be removed.
  void Discard();

  // At start-up, under the files' locks: finishes the interrupted run or
  // drops its journal; a compaction's journal is always finished. A run's
  // journal without the committed record asks `evidence` what the target
  // shows (see JudgeCommit); when that cannot decide, or the journal cannot
  // be read, throws Failure saying so and what to do, and keeps everything.
  // Does nothing without a journal. A run that keeps its record in the
  // target (JournalRecord::runId) is decided by the target alone, whatever
  // the journal's committed record says: `evidence` is always asked (a
  // target that cannot be reached throws before a byte is written); the
  // run's row in PAYTRANS_RUN means the changes are made; no row and the
  // transaction ended means the files go back to the rows as read (see
  // WriteChangesBack: a row as written or torn goes back, a row as read
  // stays, anything else stops it before a byte is written) and the journal
  // goes; another instance identity stops it.
  void Recover(ExchangeFileLocks& locks, const std::function<CommitEvidence(const JournalRecord&)>& evidence);

 private:
  JournalRead ReadJournal();
  // The recovery of a run that keeps its record in the target.
  void RecoverByTarget(ExchangeFileLocks& locks, const JournalRead& read, const CommitEvidence& shown);
  // Puts both files back as the run read them, judged whole before a byte
  // is written, and drops the journal.
  void Undo(ExchangeFileLocks& locks);
  // Appends `bytes` to the journal and flushes it.
  void AppendRecord(std::string_view bytes);
  Message KeptWhere() const;
  // .paytrans, opened (and made, with `make`) when it was not yet; nullptr
  // when it is not there.
  const OpenedFolder* WorkFolder(bool make = false);

  std::shared_ptr<const OpenedFolder> folder_;
  std::optional<OpenedFolder> work_;
  std::filesystem::path workFolder_;
  std::filesystem::path journalFile_;
  std::optional<JournalRecord> record_;
  bool rowsMoved_ = false;  // a compaction's rows are all moved: see RowsMovedRecord
};

}  // namespace paytrans
