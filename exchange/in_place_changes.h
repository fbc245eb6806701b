#pragma once

// Reading and writing a run's changes in an exchange file, in place,
// through the file's lock: never the row count, the end mark, or any byte
// after the last row the run read; but for a compaction's last step, which
// lowers the count and cuts the file after the rows it keeps.

#include <cstdint>
#include <optional>

#include "exchange/exchange_file_lock.h"
#include "exchange/journal_format.h"

namespace paytrans {

// What the file in `lock` holds of the rows `file` changes.
struct ChangesNow {
  bool layoutKept = false;                  // the header as read (see KeepsLayout)
  std::optional<std::uint32_t> changedRow;  // the first row another program wrote

  bool Writable() const { return layoutKept && !changedRow; }
};

// Reads the header and the changed rows (see JudgeRow); for a compaction
// whose rows are not all moved yet, also the rows it leaves behind, each of
// which must be marked deleted or a row it moves. With `rowsMoved` (the
// journal says so), a compaction's count may be lowered already. Throws
// Failure "<name> in <folder> could not be read: <system error>".
ChangesNow ReadChangesNow(const ExchangeFileLock& lock, const JournalFile& file, bool rowsMoved);

// Writes every changed row as the run writes it, consecutive rows in one
// write; for a compaction, marks deleted the rows it leaves behind the kept
// ones. Then today's date into the header's date of the last update, in a
// write of its own, and the file flushed to disk. Nothing without changes.
// Throws Failure "<name> in <folder> could not be written: <system error>".
void WriteChanges(ExchangeFileLock& lock, const JournalFile& file);

// A compaction's last step, once WriteChanges is done and durable: lowers
// the row count to the rows it keeps and the live rows a producer appended
// since, writes the end mark after them and cuts the file there. Rows it
// keeps are never moved, so a producer that appended after a kill keeps
// its rows whether it appended after the count read or the count lowered.
// Nothing when nothing is to cut. Throws Failure as WriteChanges does.
void CutAfterLiveRows(ExchangeFileLock& lock, const JournalFile& file);

}  // namespace paytrans
