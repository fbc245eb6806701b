/*
 * Checks DbfTable in both directions: tables the peer writes are opened, edited and saved here,
 * and tables made here are read back through the peer. Raw bytes are compared too, since a save
 * must leave what was not edited as it was. The tests work in temporary folders of their own and
 * do not depend on their order.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/utf8.h"
#include "dbf/dbf_table.h"
#include "tests/support/dbf_peer.h"
#include "tests/support/dbf_test_tables.h"
#include "tests/support/failure_of.h"
#include "tests/support/temp_dir.h"

// The codec against other programs' view of the same tables (python3-dbf
// and python3-dbfread), which the Windows build does not run.
namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::ReadBytes;
using test_support::ReadPeerTable;
using test_support::Record;
using test_support::Repeat;
using test_support::TempDir;
using test_support::Word16;
using test_support::WritePeerTable;

TEST(DbfTableTest, ReadsProducerTablesInBothCodePages) {
  const struct {
    const char* peerName;
    CodePage page;
  } pages[] = {{"cp1251", CodePage::kWindows1251}, {"cp866", CodePage::kCp866}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.peerName);
    TempDir dir;
    WritePeerTable(dir / "caption.DBF", "ID N(10,0); NAME C(30); SUMMA N(15,2); RATE F(12,3); BIG N(19,0); DT D; OK L",
                   p.peerName,
                   {{"{'id': 5, 'name': 'Иванов Пётр Ёлкин', 'summa': 1234.5, 'rate': -0.125, "
                     "'big': 123456789012345, 'dt': dbf.Date(2024, 1, 31), 'ok': True}"},
                    {"{'name': 'Щука', 'id': -42}"},
                    {"{'id': 7}", true}});
    const DbfTable table = DbfTable::Open(dir / "caption.DBF");
    EXPECT_EQ(table.Page(), p.page);
    ASSERT_EQ(table.Fields().size(), 7u);
    const DbfField& summa = table.Fields()[2];
    EXPECT_EQ(summa.name, "SUMMA");
    EXPECT_EQ(summa.type, DbfFieldType::kNumeric);
    EXPECT_EQ(summa.width, 15);
    EXPECT_EQ(summa.decimals, 2);
    // Offsets count from the first field, without the deletion flag that opens a record: 10 for ID
    // plus 30 for NAME gives 40.
    EXPECT_EQ(summa.offset, 40u);
    // The true in the third record marks it deleted. Such a row keeps its index and its values and
    // counts in RowCount, but not in LiveRowCount.
    EXPECT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.LiveRowCount(), 2u);
    EXPECT_FALSE(table.IsDeleted(0));
    EXPECT_TRUE(table.IsDeleted(2));

    // Dates come back as text in the form YYYYMMDD and a true logical as T. Fields the peer left
    // unset, as in the second row, equal a default Value.
    const std::vector<Value> first = {
        std::int64_t{5}, "Иванов Пётр Ёлкин", 1234.5, -0.125, std::int64_t{123456789012345}, "20240131", "T"};
    const std::vector<Value> second = {std::int64_t{-42}, "Щука", Value(), Value(), Value(), Value(), Value()};
    for (std::size_t f = 0; f < first.size(); ++f) {
      EXPECT_EQ(table.Get(0, f), first[f]) << table.Fields()[f].name;
      EXPECT_EQ(table.Get(1, f), second[f]) << table.Fields()[f].name;
    }
    EXPECT_EQ(table.Get(2, 0), Value(std::int64_t{7}));
  }
}

TEST(DbfTableTest, EditedRowsReadBackAndOtherBytesStay) {
  const std::string error = "Ошибка: счёт получателя не найден в справочнике; ";
  // Utf8Prefix cuts by characters, so no two-byte letter is split. The 255 characters become 255
  // bytes in either code page and fill ERROR exactly.
  const std::string longError = Utf8Prefix(Repeat(error, 10), 255);
  for (const char* page : {"cp1251", "cp866"}) {
    SCOPED_TRACE(page);
    TempDir dir;
    const auto path = dir / "detail.DBF";
    WritePeerTable(path, "ID N(10,0); DOCID N(10,0); NAME C(40); SUMMA N(15,2); NOTE C(244); ERROR C(255)", page,
                   {{"{'id': 1, 'docid': 10, 'name': 'Первый', 'summa': 100.25, 'note': 'примечание'}"},
                    {"{'id': 2, 'docid': 10, 'name': 'Второй', 'summa': 7}"},
                    {"{'id': 3, 'name': 'Третий'}"}});
    const std::string before = ReadBytes(path);
    const auto peerBefore = ReadPeerTable(path);

    DbfTable table = DbfTable::Open(path);
    // Field finds a name without regard to case: the table has ID and ERROR.
    table.Set(1, table.Field("id"), std::int64_t{901});
    table.Set(1, table.Field("Error"), longError);
    table.Delete(2);
    table.Save();

    const std::string after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // A DBF header keeps its own length at byte 8 and the record length at byte 10, both
    // little-endian words. The rows end after three records, and what follows them must survive
    // the save.
    const std::size_t headerLength = Word16(before, 8);
    const std::size_t dataEnd = headerLength + 3 * Word16(before, 10);
    // Bytes 1 to 3 hold the date of the last change and are checked apart below, so the comparison
    // starts at 4. It takes in the row count, which stays because deleting a row only marks it.
    EXPECT_EQ(after.substr(4, headerLength - 4), before.substr(4, headerLength - 4));
    EXPECT_EQ(after.substr(dataEnd), before.substr(dataEnd));
    EXPECT_EQ(Record(after, 0), Record(before, 0));
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    EXPECT_EQ(after[0], before[0]);
    // The year byte counts from 1900, as tm_year does, so 2024 is stored as 124; tm_mon starts at
    // 0 and needs the 1.
    EXPECT_EQ(after.substr(1, 3), std::string({static_cast<char>(today.tm_year), static_cast<char>(today.tm_mon + 1),
                                               static_cast<char>(today.tm_mday)}));
    // Only the fields written differ, so compare the edited record with the
    // written fields put back: ID is bytes 1-10, ERROR the last 255.
    std::string edited = Record(after, 1);
    const std::string original = Record(before, 1);
    // Byte 0 is the deletion flag, hence the start at 1. Numbers are padded on the left: 901 in a
    // width of 10 has seven spaces before it.
    EXPECT_EQ(edited.substr(1, 10), "       901");
    edited.replace(1, 10, original.substr(1, 10));
    edited.replace(edited.size() - 255, 255, original.substr(original.size() - 255));
    EXPECT_EQ(edited, original);
    // Deletion changes one byte, the flag, to an asterisk. The fields stay readable, as the peer's
    // list of deleted records confirms.
    EXPECT_EQ(Record(after, 2), "*" + Record(before, 2).substr(1));

    const auto peerAfter = ReadPeerTable(path);
    ASSERT_EQ(peerAfter.records.size(), 2u);
    EXPECT_EQ(peerAfter.records[0], peerBefore.records[0]);
    EXPECT_EQ(peerAfter.records[1],
              "{\"ID\": 901, \"DOCID\": 10, \"NAME\": \"Второй\", \"SUMMA\": 7.0, \"NOTE\": \"\", "
              "\"ERROR\": \"" +
                  longError.substr(0, longError.find_last_not_of(' ') + 1) + "\"}");
    ASSERT_EQ(peerAfter.deleted.size(), 1u);
    EXPECT_EQ(peerAfter.deleted[0], peerBefore.records[2]);
  }
}

TEST(DbfTableTest, NewTablesWithAppendedRowsReadInThePeer) {
  for (const CodePage page : {CodePage::kWindows1251, CodePage::kCp866}) {
    TempDir dir;
    DbfTable table = DbfTable::Create(dir / "new.DBF",
                                      {{"ID", DbfFieldType::kNumeric, 10},
                                       {"NAME", DbfFieldType::kCharacter, 20},
                                       {"SUMMA", DbfFieldType::kNumeric, 15, 2}},
                                      page);
    table.Append({1, "Сидоров", 10.5});
    // A row may have fewer values than the table has fields. The rest is left blank, which the
    // peer reads as an empty text or null.
    table.Append({2});
    // Lengths are counted in characters (the 21 letters are 42 bytes in UTF-8) and the row in the
    // message from 1. A refused row leaves nothing behind, so RowCount stays 2.
    EXPECT_EQ(FailureOf([&] {
                table.Append({3, Repeat("Я", 21)});
              }),
              "new.DBF: the text of 21 characters does not fit field NAME (C 20) in row 3");
    EXPECT_EQ(FailureOf([&] {
                table.Append({1, 2, 3, 4});
              }),
              "new.DBF: a row of 4 values does not fit a table of 3 fields");
    EXPECT_EQ(table.RowCount(), 2u);
    table.Save();

    const std::string bytes = ReadBytes(table.Path());
    // Byte 29 of the header names the code page, by which a reader knows how to decode the text.
    EXPECT_EQ(bytes[29], static_cast<char>(page == CodePage::kCp866 ? 0x26 : 0xC9));
    EXPECT_EQ(bytes.back(), '\x1A');
    const auto peer = ReadPeerTable(table.Path());
    EXPECT_EQ(peer.records, (std::vector<std::string>{"{\"ID\": 1, \"NAME\": \"Сидоров\", \"SUMMA\": 10.5}",
                                                      "{\"ID\": 2, \"NAME\": \"\", \"SUMMA\": null}"}));
    EXPECT_EQ(DbfTable::Open(table.Path()).Get(0, 1), Value("Сидоров"));
  }
}

TEST(DbfTableTest, PackedCopyHoldsOnlyTheLiveRows) {
  TempDir dir;
  DbfTable table =
      DbfTable::Create(dir / "t.DBF", {{"ID", DbfFieldType::kNumeric, 10}, {"NAME", DbfFieldType::kCharacter, 20}},
                       CodePage::kWindows1251);
  for (int id = 1; id <= 4; ++id) table.Append({id, "Строка " + std::to_string(id)});
  // Rows are indexed from 0, so ids 1 and 3 go. Packing drops them from the copy alone: table
  // still has four rows.
  table.Delete(0);
  table.Delete(2);
  table.SavePackedAs(dir / "packed.DBF");

  const auto peer = ReadPeerTable(dir / "packed.DBF");
  EXPECT_EQ(peer.records,
            (std::vector<std::string>{"{\"ID\": 2, \"NAME\": \"Строка 2\"}", "{\"ID\": 4, \"NAME\": \"Строка 4\"}"}));
  EXPECT_TRUE(peer.deleted.empty());
  EXPECT_EQ(table.RowCount(), 4u);
  EXPECT_EQ(DbfTable::Open(dir / "packed.DBF").RowCount(), 2u);
}

// A writer that leaves a byte after the field list (a NUL after the end mark,
// the header's length counting it): the rows begin at the header's length, in
// paytrans as in the peer, and stay there when paytrans writes the file back.
TEST(DbfTableTest, AHeaderLongerThanItsFieldsNeedIsReadFromItsLength) {
  TempDir dir;
  const auto path = dir / "caption.DBF";
  WritePeerTable(path, "ID N(10,0); NAME C(20)", "cp1251", {{"{'id': 5, 'name': 'Иванов'}"}, {"{'id': 6}"}});
  std::string bytes = ReadBytes(path);
  // The header's length is also where the first row starts: 32 + 2 * 32 + 1 = 97 for two fields.
  // The end mark must be its last byte, or the NUL below would not land right after it.
  const std::size_t fieldsEnd = Word16(bytes, 8);
  ASSERT_EQ(bytes[fieldsEnd - 1], '\x0D');
  bytes.insert(fieldsEnd, 1, '\0');
  test_support::PutWord16(bytes, 8, static_cast<unsigned>(fieldsEnd + 1));
  test_support::WriteBytes(path, bytes);
  const auto peer = ReadPeerTable(path);
  ASSERT_EQ(peer.records,
            (std::vector<std::string>{"{\"ID\": 5, \"NAME\": \"Иванов\"}", "{\"ID\": 6, \"NAME\": \"\"}"}));

  DbfTable table = DbfTable::Open(path);
  EXPECT_EQ(table.HeaderLength(), fieldsEnd + 1);
  EXPECT_EQ(table.Get(0, table.Field("ID")), Value(std::int64_t{5}));
  EXPECT_EQ(table.Get(0, table.Field("NAME")), Value("Иванов"));
  EXPECT_EQ(table.Get(1, table.Field("ID")), Value(std::int64_t{6}));
  table.Set(1, table.Field("NAME"), "Щука");
  table.Append({std::int64_t{7}, "Новый"});
  table.Save();
  EXPECT_EQ(ReadPeerTable(path).records,
            (std::vector<std::string>{"{\"ID\": 5, \"NAME\": \"Иванов\"}", "{\"ID\": 6, \"NAME\": \"Щука\"}",
                                      "{\"ID\": 7, \"NAME\": \"Новый\"}"}));
  // The comparison starts at 8 because the date and the row count, now 3, lie before it and
  // change. It runs through the extra NUL, so a save that rebuilt the header in its shortest form
  // would fail.
  EXPECT_EQ(ReadBytes(path).substr(8, fieldsEnd + 1 - 8), bytes.substr(8, fieldsEnd + 1 - 8));
}

}  // namespace
}  // namespace paytrans
