#include "tests/support/producer_writes.h"

#include <fstream>
#include <stdexcept>

#include "dbf/dbf_table.h"
#include "demo/demo_folder.h"

namespace paytrans::test_support {

namespace {

void WriteAt(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void AppendInPlace(const std::filesystem::path& file, const std::vector<demo::Fields>& rows) {
  DbfTable table = DbfTable::Open(file);
  const std::size_t before = table.RowCount();
  for (const auto& row : rows) demo::AppendByName(table, row);
  const std::size_t from = table.HeaderLength() + before * table.RecordLength();
  WriteAt(file, from, std::string(table.Image().substr(from)) + "\x1A");
  std::string count(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) count[i] = static_cast<char>((table.RowCount() >> (8 * i)) & 0xFF);
  WriteAt(file, 4, count);
}

void RewriteInPlace(const std::filesystem::path& file, std::size_t row, const std::string& field, const Value& value) {
  DbfTable table = DbfTable::Open(file);
  table.Set(row, table.Field(field), value);
  const std::size_t from = table.HeaderLength() + row * table.RecordLength();
  WriteAt(file, from, std::string(table.Image().substr(from, table.RecordLength())));
}

}  // namespace paytrans::test_support
