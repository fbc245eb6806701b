/*
 * Reads and changes dBase files as plain byte strings, so that tests can check or damage single
 * bytes. Record finds its way by the header's own lengths, read with Word16, while MakeTable
 * produces a file through DbfTable to start from.
 */
#include "tests/support/dbf_test_tables.h"

#include <fstream>
#include <iterator>

#include "dbf/dbf_table.h"

namespace paytrans::test_support {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned Word16(const std::string& bytes, std::size_t at) {
  // The casts stop bytes from 0x80 up from being sign-extended. Bytes 01 02 give 0x0201, or 513;
  // the caller must make sure that both bytes exist.
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

void PutWord16(std::string& bytes, std::size_t at, unsigned v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

std::string Record(const std::string& file, std::size_t row) {
  const std::size_t length = Word16(file, 10);
  // The header length is at offset 8 and the record length at offset 10. With 257 and 74, row 2
  // starts at 257 + 2 * 74 = 405. A start beyond the end of the file throws std::out_of_range.
  return file.substr(Word16(file, 8) + row * length, length);
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::filesystem::path MakeTable(const TempDir& dir, int rows, const std::string& name) {
  DbfTable table = DbfTable::Create(dir / name,
                                    {{"ID", DbfFieldType::kNumeric, 10},
                                     {"NAME", DbfFieldType::kCharacter, 10},
                                     {"SUMMA", DbfFieldType::kNumeric, 12, 2},
                                     {"RATE", DbfFieldType::kFloat, 12, 3},
                                     {"BIG", DbfFieldType::kNumeric, 20},
                                     {"DT", DbfFieldType::kDate, 8},
                                     {"OK", DbfFieldType::kLogical, 1}},
                                    CodePage::kWindows1251);
  for (int i = 0; i < rows; ++i) table.Append({});
  table.Save();
  return table.Path();
}

}  // namespace paytrans::test_support
