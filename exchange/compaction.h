#pragma once

// Compacting an exchange file in place: the live rows moved up over the
// rows marked deleted, the count lowered and the file cut after them, as a
// journaled rewrite (see RunJournal), never a new file renamed over it; and
// the record of imports brought up to date with the rows' new places.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_header.h"
#include "exchange/import_record.h"
#include "exchange/journal_format.h"

namespace paytrans {

// A file's compaction: the journal's entry for it, and each old row's new
// place (nullopt for a row marked deleted, which goes).
struct Compaction {
  JournalFile file;
  std::vector<std::optional<std::uint32_t>> newPlaces;
};

// The compaction of `image` (header and rows of a table of `layout`), the
// file with this role and name. Its changes are views into `image`, which
// must outlive them (a temporary string does not compile).
Compaction Compact(std::string_view role, std::string_view name, std::string_view image, const DbfHeaderFacts& layout);
Compaction Compact(std::string_view role, std::string_view name, std::string&& image,
                   const DbfHeaderFacts& layout) = delete;

// `record` after both files were compacted: no row marked deleted is left to
// be brought back, and the places and row counts of every run are the new
// ones.
ImportRecord CompactedRecord(ImportRecord record, const Compaction& caption, const Compaction& detail);

}  // namespace paytrans
