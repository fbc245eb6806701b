#pragma once

// The rows a run changes in an exchange file, in place: what each held when
// the run read it and what the run puts there, and how to judge what a row
// holds now.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_header.h"

namespace paytrans {

// One row a run changes, by its place in the file (rows from 0). The bytes
// are views: into the images the run holds, or into the journal read back
// (see JournalFile::storage); they live as long as those.
struct RowChange {
  std::uint32_t row = 0;
  std::string_view asRead;
  std::string_view asWritten;

  bool operator==(const RowChange&) const = default;
};

// The rows that differ between `read` and `finished`, two images (header and
// rows) of the same table with `layout`'s row count and row length, in row
// order, as views into the two images.
std::vector<RowChange> ChangedRows(std::string_view read, std::string_view finished, const DbfHeaderFacts& layout);

// What a row to change holds now.
enum class RowNow {
  kAsRead,     // as the run read it
  kAsWritten,  // as the run writes it
  kTorn,       // each byte one or the other: the run's own write, cut short
  kChanged,    // anything else: another program wrote it
};

// Judges `now`, the row's bytes in the file now.
RowNow JudgeRow(std::string_view now, const RowChange& change);

// Whether `now`, a file's first `read.size()` bytes, keeps the layout of the
// header `read`: the same bytes but for the date of the last update, which
// any program may set, and the row count, which may have grown (a producer's
// appends) but not shrunk.
bool KeepsLayout(std::string_view now, std::string_view read);

}  // namespace paytrans
