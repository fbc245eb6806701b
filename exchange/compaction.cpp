/*
 * Plans the removal of deleted rows from an exchange file and carries the result over to the
 * record of imports. Compact writes no file: it fills the journal entry and newPlaces, a table
 * indexed by old row. CompactedRecord then translates header places and row counts through those
 * tables, so it must get the compactions of the very files the record describes.
 */
#include "exchange/compaction.h"

namespace paytrans {

namespace {

// How many rows before `rows` (old places) stay: the count a run that read
// `rows` rows reads now.
std::uint32_t RowsNow(const std::vector<std::optional<std::uint32_t>>& newPlaces, std::uint32_t rows) {
  // With new places 0, none, 1 and `rows` 3 this gives 2; rows past the table's end add nothing.
  std::uint32_t kept = 0;
  for (std::uint32_t row = 0; row < rows && row < newPlaces.size(); ++row) kept += newPlaces[row] ? 1 : 0;
  return kept;
}

// A layout too short to hold the count, such as an empty one, comes back unchanged.
std::string WithRowCount(std::string layout, std::uint32_t count) {
  if (layout.size() >= kDbfRowCountAt + kDbfRowCountSize)
    layout.replace(kDbfRowCountAt, kDbfRowCountSize, DbfRowCountBytes(count));
  return layout;
}

}  // namespace

Compaction Compact(std::string_view role, std::string_view name, std::string_view image, const DbfHeaderFacts& layout) {
  Compaction compaction;
  compaction.file.role = std::string(role);
  compaction.file.name = std::string(name);
  compaction.file.header = std::string(image.substr(0, layout.headerLength));
  const auto rowAt = [&](std::uint32_t row) {
    return image.substr(static_cast<std::size_t>(DbfRowOffset(layout, row)), layout.recordLength);
  };
  std::uint32_t next = 0;
  for (std::uint32_t row = 0; row < layout.rowCount; ++row) {
    const std::string_view bytes = rowAt(row);
    if (bytes.front() == kDbfDeletedRow) {
      compaction.newPlaces.push_back(std::nullopt);
      continue;
    }
    compaction.newPlaces.push_back(next);
    // Rows before the first deleted one keep their place and need no change. For live, deleted,
    // live, row 2 moves to place 1, and the change holds the bytes of both old rows.
    if (next != row) compaction.file.changes.push_back({next, rowAt(next), bytes});
    ++next;
  }
  compaction.file.keepRows = next;
  // In that example keepRows is 2, so old row 2 is hashed here although its content lives on at
  // place 1.
  for (std::uint32_t row = next; row < layout.rowCount; ++row)
    compaction.file.staleRows.push_back(StaleRowHash(rowAt(row)));
  return compaction;
}

ImportRecord CompactedRecord(ImportRecord record, const Compaction& caption, const Compaction& detail) {
  for (ImportedRun& run : record.runs) {
    run.captionDeleted.clear();
    run.detailDeleted.clear();
    std::vector<RenumberedHeader> kept;
    for (RenumberedHeader header : run.kept) {
      // A header without a new place is dropped.
      if (header.row >= caption.newPlaces.size() || !caption.newPlaces[header.row]) continue;
      header.row = *caption.newPlaces[header.row];
      kept.push_back(header);
    }
    run.kept = std::move(kept);
    run.captionRows = RowsNow(caption.newPlaces, run.captionRows);
    run.detailRows = RowsNow(detail.newPlaces, run.detailRows);
    // Takes the row counts lowered just above, so it must come after them.
    run.captionLayout = WithRowCount(run.captionLayout, run.captionRows);
    run.detailLayout = WithRowCount(run.detailLayout, run.detailRows);
  }
  return record;
}

}  // namespace paytrans
