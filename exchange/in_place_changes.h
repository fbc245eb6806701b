#pragma once

// Reading and writing a run's changes in an exchange file, in place,
// through the file's lock: never the row count, the end mark, or any byte
// after the last row the run read.

#include <cstdint>
#include <optional>

#include "exchange/exchange_file_lock.h"
#include "exchange/journal_format.h"

namespace paytrans {

// What the file in `lock` holds of the rows `file` changes.
struct ChangesNow {
  bool layoutKept = false;                  // the header as read (see KeepsLayout)
  std::optional<std::uint32_t> changedRow;  // the first row found kChanged (see JudgeRow)
  bool allWritten = false;                  // every row already as the run writes it

  bool Writable() const { return layoutKept && !changedRow; }
};

// Reads the header and the changed rows. Throws Failure "<name> in <folder>
// could not be read: <system error>".
ChangesNow ReadChangesNow(const ExchangeFileLock& lock, const JournalFile& file);

// Writes every changed row as the run writes it, consecutive rows in one
// write, then today's date into the header's date of the last update, in a
// write of its own; then flushes the file to disk. Nothing without changes. Throws Failure "<name> in
// <folder> could not be written: <system error>".
void WriteChanges(ExchangeFileLock& lock, const JournalFile& file);

}  // namespace paytrans
