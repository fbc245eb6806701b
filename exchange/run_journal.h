#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "exchange/exchange_tables.h"

namespace paytrans {

// Ties the exchange files of a run to the commit of its target rows, so that
// a run interrupted at any point (a failure, a kill, a power cut) ends up
// either wholly done or wholly undone:
//   1. Stage(): the finished tables, without the rows the run deleted, are
//      written into the folder .paytrans beside the exchange files, then a journal naming the run's marker row
//      (the new ID of its first appended header), each flushed to disk.
//   2. The target rows are committed, in one transaction.
//   3. Complete(): the staged tables replace the exchange files, and the
//      journal goes.
// Until step 3 the exchange files are as they were before the run. At the
// next start, Recover() looks for the marker row: found, the commit happened
// and the replacement is finished; not found, the staged files are dropped.
class RunJournal {
 public:
  // The row that shows that a run's commit happened.
  struct Marker {
    std::string table;
    double id = 0;
  };

  explicit RunJournal(std::filesystem::path exchangeFolder);

  // Whether an interrupted run left a journal.
  bool Pending() const;

  // Writes the staged tables and the journal. `marker` is empty when the
  // run appends no row. Throws Failure (disk full, no permission) after
  // removing what it wrote.
  void Stage(const ExchangeTables& finished, const std::optional<Marker>& marker);

  // Puts the staged tables in place of the exchange files and ends the
  // journal. Safe to repeat after an interruption.
  void Complete();

  // Drops the staged tables and the journal.
  void Discard();

  // At start-up: finishes or undoes the interrupted run, asking `committed`
  // whether the target holds the marker row. Does nothing without a journal.
  void Recover(const std::function<bool(const Marker&)>& committed);

 private:
  std::filesystem::path StagedFile(const std::filesystem::path& exchangeFile) const;

  std::filesystem::path folder_;
  std::filesystem::path workFolder_;
  std::filesystem::path journalFile_;
};

}  // namespace paytrans
