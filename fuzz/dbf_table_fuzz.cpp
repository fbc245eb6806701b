// Hostile dBase files: whatever the bytes, DbfTable::FromBytes either refuses
// them with a Failure or gives a table on which every Get either answers or
// fails with a Failure; a value written back is read back as written, in
// memory and after a save to disk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "dbf/dbf_table.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"

namespace paytrans::fuzz {
namespace {

// Limits that keep one input fast; larger tables add nothing the small ones miss.
constexpr std::size_t kMaxCells = 4096;

std::optional<Value> TryGet(const DbfTable& table, std::size_t row, std::size_t field) {
  try {
    return table.Get(row, field);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// Every cell, and the empty-text shortcut, which must agree with Get.
void ReadEveryCell(const DbfTable& table) {
  const std::size_t fields = table.Fields().size();
  for (std::size_t row = 0; row < table.RowCount() && row * fields < kMaxCells; ++row) {
    table.IsDeleted(row);
    for (std::size_t field = 0; field < fields; ++field) {
      const std::optional<Value> value = TryGet(table, row, field);
      if (!value) continue;
      Check(table.IsEmptyText(row, field) == value->ToText().empty(), "IsEmptyText disagrees with Get");
    }
  }
  table.LiveRowCount();
}

// Writes a cell's own value back: when the write is taken, the cell must then
// read as a value that writes and reads back unchanged.
void WriteBack(DbfTable& table, std::size_t row, std::size_t field) {
  const std::optional<Value> value = TryGet(table, row, field);
  if (!value) return;
  try {
    table.Set(row, field, *value);
  } catch (const Failure&) {
    return;
  }
  const std::optional<Value> first = TryGet(table, row, field);
  Check(first.has_value(), "a value Set took cannot be read back");
  try {
    table.Set(row, field, *first);
  } catch (const Failure& failure) {
    Check(false, std::string("a value read back cannot be written again: ") + failure.what());
  }
  Check(TryGet(table, row, field) == first, "a value changes when written a second time");
}

// The first row's values appended as a new row read back as they were set.
void AppendCopy(DbfTable& table) {
  if (table.RowCount() == 0) return;
  std::vector<Value> values;
  for (std::size_t field = 0; field < table.Fields().size(); ++field) {
    const std::optional<Value> value = TryGet(table, 0, field);
    values.push_back(value ? *value : Value::Null());
  }
  const std::size_t rowsBefore = table.RowCount();
  std::size_t row = 0;
  try {
    row = table.Append(values);
  } catch (const Failure&) {
    Check(table.RowCount() == rowsBefore, "a refused Append left a row behind");
    return;
  }
  Check(row == rowsBefore && table.RowCount() == rowsBefore + 1, "Append did not add exactly one row");
  Check(!table.IsDeleted(row), "an appended row is marked deleted");
}

void CheckSameCells(const DbfTable& saved, const DbfTable& memory, bool packed) {
  std::size_t row = 0;
  for (std::size_t from = 0; from < memory.RowCount(); ++from) {
    if (packed && memory.IsDeleted(from)) continue;
    Check(row < saved.RowCount(), "the saved file lost a row");
    Check(saved.IsDeleted(row) == memory.IsDeleted(from), "the saved file changed a deleted mark");
    for (std::size_t field = 0; field < memory.Fields().size(); ++field)
      Check(TryGet(saved, row, field) == TryGet(memory, from, field), "the saved file changed a cell");
    ++row;
  }
  Check(row == saved.RowCount(), "the saved file gained rows");
}

// The table saved as it is and packed, then opened again from disk.
void SaveAndReopen(const DbfTable& table) {
  const std::string folder = ScratchFolder();
  for (const bool packed : {false, true}) {
    const std::string path = folder + (packed ? "/packed.dbf" : "/saved.dbf");
    if (packed)
      table.SavePackedAs(path);
    else
      table.SaveAs(path);
    const DbfTable saved = DbfTable::Open(path);
    Check(saved.Fields().size() == table.Fields().size() && saved.Page() == table.Page(),
          "the saved file has another header");
    CheckSameCells(saved, table, packed);
  }
}

}  // namespace
}  // namespace paytrans::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paytrans;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<DbfTable> table;
  try {
    table.emplace(DbfTable::FromBytes("fuzz.DBF", bytes));
  } catch (const Failure&) {
    return 0;
  }
  fuzz::ReadEveryCell(*table);
  const std::size_t fields = table->Fields().size();
  for (std::size_t row = 0; row < table->RowCount() && row * fields < fuzz::kMaxCells; ++row)
    for (std::size_t field = 0; field < fields; ++field) fuzz::WriteBack(*table, row, field);
  fuzz::AppendCopy(*table);
  fuzz::SaveAndReopen(*table);
  return 0;
}
