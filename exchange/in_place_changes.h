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

// Puts every changed row that is not as read back as the run read it (a
// row as written or torn by the run's own write), then the header's date of
// the last update as read, and flushes the file; writes nothing when every
// row is as read. For a run whose commit the target does not hold: the
// file as it was before the run. Call only after ReadChangesNow found no
// changed row. Throws Failure as WriteChanges does.
void WriteChangesBack(ExchangeFileLock& lock, const JournalFile& file);

// A compaction's last step, once WriteChanges is done and durable and the
// journal says so: lowers the row count to the rows it keeps and the live
// rows a producer appended since, then cuts the file there, then writes
// the end mark after the last row, each step flushed before the next, so
// that a crash at any point leaves a count over whole rows and never an
// end mark inside the counted rows. Takes the file as any earlier crash
// left it: the count read, the count lowered or one a producer raised,
// any length from the kept rows to the old end. After the kept rows it
// cuts only the copies the journal recorded (see JournalFile::staleRows)
// and an end mark: a counted row that is none of them is another
// program's and stays, with every row before it; anything else after the
// count leaves the file as it is.
// Rows it keeps are never moved, so a producer that appended after a kill
// keeps its rows whether it appended after the count read or the count
// lowered. A file held alone that another program has asked to open since
// (see ExchangeFileLock::StillAlone) keeps its count, over rows marked
// deleted. Returns whether the file now ends after the rows it keeps.
// Throws Failure as WriteChanges does.
bool CutAfterLiveRows(ExchangeFileLock& lock, const JournalFile& file);

}  // namespace paytrans
