#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/code_page.h"
#include "base/value.h"
#include "dbf/dbf_table.h"

namespace paytrans {

// One exchange table held in memory, read and changed cell by cell at the
// column numbers its table's Columns() give; the run reaches the dBase codec
// only through here. Rows are counted from 0 in the file's order, rows marked
// deleted included.
class ExchangeTable {
 public:
  // The file the table was read from.
  const std::filesystem::path& Path() const { return table_.Path(); }

  std::size_t RowCount() const { return table_.RowCount(); }
  std::size_t LiveRowCount() const { return table_.LiveRowCount(); }
  bool IsDeleted(std::size_t row) const { return table_.IsDeleted(row); }

  // The cell's value, as DbfTable::Get reads it.
  Value Get(std::size_t row, std::size_t column) const { return table_.Get(row, column); }
  // Whether the text cell holds only blanks.
  bool IsEmptyText(std::size_t row, std::size_t column) const { return table_.IsEmptyText(row, column); }
  // Whether the text cell's characters all exist in `page`.
  bool TextFits(std::size_t row, std::size_t column, CodePage page) const { return table_.TextFits(row, column, page); }
  // Writes the cell, as DbfTable::Set does; throws Failure when the value
  // does not fit.
  void Set(std::size_t row, std::size_t column, const Value& value) { table_.Set(row, column, value); }

  // The column's name as the file spells it, and its width in characters.
  const std::string& ColumnName(std::size_t column) const { return table_.Fields()[column].name; }
  int ColumnWidth(std::size_t column) const { return table_.Fields()[column].width; }

  // The dBase table behind, for the exchange layer's own work on the file's
  // bytes (the journal, the compaction, the record of imports).
  DbfTable& Table() { return table_; }
  const DbfTable& Table() const { return table_; }

 protected:
  explicit ExchangeTable(DbfTable table) : table_(std::move(table)) {}

  DbfTable table_;
};

}  // namespace paytrans
