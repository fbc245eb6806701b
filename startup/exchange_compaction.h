#pragma once

#include <cstddef>
#include <optional>

#include "startup/settings.h"

namespace paytrans {

// What a compaction removed: the rows marked deleted of each file.
struct CompactionDone {
  std::size_t captionRows = 0;
  std::size_t detailRows = 0;
};

// Removes the rows marked deleted from both exchange files of the settings'
// folder, in place (see Compact): locks the folder and the files as a run
// does, first finishes or drops an interrupted run, journals the rewrite so
// that an interruption is finished by the next start, and brings the record
// of imports up to date. The producing program should have the tables
// closed: a program that holds a table open may keep row numbers the
// compaction changes. Rows a producer appends meanwhile are kept, after
// the compacted rows; the file is then not cut. Throws Failure as start-up
// does, or when another program rewrote rows meanwhile.
CompactionDone CompactExchangeFiles(const Settings& settings);

// Compacts as CompactExchangeFiles does, but only when no other program has
// either exchange file open (see ExchangeFileLocks::AcquireAlone) and either
// file has rows marked deleted; those programs then wait for it or are
// refused until it is done. nullopt when it did not compact: another
// paytrans holds the folder, another program holds a file, the system
// cannot tell, or there was nothing to remove. Throws Failure when a
// compaction it began failed; the journal then finishes it at the next
// start.
std::optional<CompactionDone> CompactExchangeFilesWhenAlone(const Settings& settings);

}  // namespace paytrans
