#pragma once

#include <cstddef>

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
// compaction changes. Throws Failure as start-up does, or when another
// program wrote the files meanwhile.
CompactionDone CompactExchangeFiles(const Settings& settings);

}  // namespace paytrans
