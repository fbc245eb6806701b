#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange_tables.h"
#include "exchange/file_fingerprint.h"

namespace paytrans {

// Ties the exchange files of a run to the commit of its target rows, so that
// a run interrupted at any point (a failure, a kill, a power cut) ends up
// either wholly done or wholly undone:
//   1. Stage(): the finished tables, without the rows the run deleted, are
//      written into the folder .paytrans beside the exchange files, then a
//      journal naming the run's marker row (the new ID of its first appended
//      header and the number of the transaction that appends it) and what the
//      run read of each exchange file, each flushed to disk.
//   2. CheckExchangeFiles(): each exchange file must still be what the run
//      read, or that with rows another program appended since.
//   3. The target rows are committed, in one transaction.
//   4. Complete(): each finished table, followed by the rows another program
//      appended to the exchange file since the run read it, replaces the
//      exchange file (the file a symbolic link points to), and the journal
//      goes.
// Until step 4 the exchange files are as they were before the run, or as the
// other program made them. At the next start, Recover() looks for the marker
// row: written by the run's transaction, the commit happened and the
// replacement is finished; missing, the staged files are dropped.
class RunJournal {
 public:
  // The row that shows that a run's commit happened: its ID in `table`, and
  // the number of the transaction that appends it, which stays its record
  // version unless the row is changed later.
  struct Marker {
    std::string table;
    double id = 0;
    std::int64_t transaction = 0;
  };

  // What the target holds where the marker row would be.
  enum class MarkerRow {
    kMissing,           // no row with the marker's ID: the commit did not happen
    kWrittenByTheRun,   // the row, written by the marker's transaction: it did
    kWrittenByAnother,  // a row written or changed since by another transaction
  };

  explicit RunJournal(std::filesystem::path exchangeFolder);

  // Whether an interrupted run left a journal. Throws Failure when that
  // cannot be told (the folder cannot be read).
  bool Pending() const;

  // Writes the staged tables and the journal. `marker` is empty when the
  // run appends no row. Throws Failure (disk full, no permission) after
  // removing what it wrote.
  void Stage(const ExchangeTables& finished, const std::optional<Marker>& marker);

  // After Stage(), before the commit: checks that each exchange file is what
  // the run read, or that followed by rows another program appended. Throws
  // Failure "<name> in <folder> was changed by another program while paytrans
  // was importing: rows paytrans had read were changed or removed. Nothing was
  // imported; start paytrans again." otherwise, or "<name> in <folder> is
  // still being written by another program ..." when a row stays half
  // appended.
  void CheckExchangeFiles() const;

  // Puts the staged tables, each followed by the rows appended to its
  // exchange file since the run read it, in place of the exchange files and
  // ends the journal. Safe to repeat after an interruption. When the journal
  // cannot be read, or an exchange file was changed otherwise than by
  // appending rows, throws Failure saying so and where the staged files are,
  // and keeps them and the journal.
  void Complete();

  // Drops the staged tables and the journal. Throws Failure when one of them
  // cannot be removed.
  void Discard();

  // At start-up: finishes or undoes the interrupted run, asking `find` what
  // the target holds where its marker row would be. Does nothing without a
  // journal. A marker row written by another transaction cannot tell whether
  // the run's commit happened: throws Failure saying so and what to do, and
  // keeps everything.
  void Recover(const std::function<MarkerRow(const Marker&)>& find);

 private:
  // One exchange file in the journal.
  struct Entry {
    std::string role;  // "caption" or "detail"
    std::string name;  // its name in the exchange folder
    FileFingerprint read;
  };
  struct Contents {
    std::vector<Entry> files;
    std::optional<Marker> marker;
  };

  Contents ReadJournal() const;
  void CompleteFile(const Entry& entry) const;
  Message KeptWhere() const;

  std::filesystem::path folder_;
  std::filesystem::path workFolder_;
  std::filesystem::path journalFile_;
  Contents staged_;
};

}  // namespace paytrans
