/*
 * Checks how DbfTable reads, refuses and writes dBase tables, down to the single byte. The usual
 * path is to take the bytes of a small table from MakeTable, patch them at positions worked out
 * from the header, and load them with Open or FromBytes. Failures are compared as whole messages
 * through FailureOf, so both wording and order of checks matter. The seven fields give a header of
 * 32 + 7 * 32 + 1 = 257 bytes and records of 74. Calls count rows from 0, messages from 1.
 */
#include "dbf/dbf_table.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/system_error.h"
#endif

#include "base/failure.h"
#include "base/utf8.h"
#include "tests/support/dbf_test_tables.h"
#include "tests/support/failure_of.h"
#include "tests/support/russian_failure_of.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::MakeTable;
using test_support::PutWord16;
using test_support::ReadBytes;
using test_support::Record;
using test_support::Repeat;
using test_support::TempDir;
using test_support::Word16;
using test_support::WriteBytes;

// Switches the process to a Russian locale, whose decimal separator is a
// comma, for as long as it lives.
class RussianLocale {
 public:
  // Tries several spellings, since systems name the same locale differently; setlocale returns
  // null for one that is not installed and leaves the locale as it was.
  RussianLocale() {
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU.CP1251", "ru_RU"})
      if (std::setlocale(LC_ALL, name)) {
        active_ = true;
        return;
      }
    // active_ stays false, so the test skips its check for the decimal comma and its cases prove
    // only the number format.
    std::setlocale(LC_ALL, "C.UTF-8");
    std::cout << "note: no Russian locale is installed (localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 adds one);"
                 " numbers are checked under C.UTF-8 only\n";
  }
  // Sets the locale a C++ program starts in, not one remembered from before, so two of these
  // objects must not overlap.
  ~RussianLocale() { std::setlocale(LC_ALL, "C"); }
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

TEST(DbfTableTest, ReadsFieldTextsByType) {
  // Each raw text is as wide as its field, so patching it in keeps the file size. A number without
  // a point is expected as an integer, which keeps 64-bit values exact; with a point it is a
  // double, even in ID, which declares no decimals. Text loses only its trailing spaces.
  const struct {
    const char* field;
    std::string raw;
    Value expected;
  } cases[] = {
      {"ID", "        42", std::int64_t{42}},
      {"ID", "42        ", std::int64_t{42}},
      {"ID", "       -42", std::int64_t{-42}},
      {"ID", "      12.5", 12.5},
      {"ID", "          ", Value()},
      {"SUMMA", "       12.50", 12.5},
      {"SUMMA", "        1.00", 1.0},
      {"RATE", "      -0.125", -0.125},
      {"BIG", "-9223372036854775808", INT64_MIN},
      {"NAME", "  lead    ", "  lead"},
      {"NAME", "          ", Value()},
      {"DT", "20240131", "20240131"},
      {"DT", "        ", Value()},
      {"OK", "T", "T"},
      {"OK", "?", Value()},
      {"OK", " ", Value()},
  };
  TempDir dir;
  const auto path = MakeTable(dir, 1);
  const std::string pristine = ReadBytes(path);
  for (const auto& c : cases) {
    DbfTable table = DbfTable::Open(path);
    const std::size_t field = table.Field(c.field);
    std::string bytes = pristine;
    // Header length, one byte for the row's flag, then the field's offset, which is counted from
    // after that flag. For ID in row 0 this is 257 + 1 + 0 = 258.
    const std::size_t at = Word16(bytes, 8) + 1 + table.Fields()[field].offset;
    bytes.replace(at, c.raw.size(), c.raw.substr(0, table.Fields()[field].width));
    WriteBytes(path, bytes);
    const DbfTable edited = DbfTable::Open(path);
    EXPECT_EQ(edited.Get(0, field), c.expected) << c.field << " '" << c.raw << "'";
    EXPECT_EQ(edited.IsEmptyText(0, field), c.expected.ToText().empty()) << c.field << " '" << c.raw << "'";
  }
}

TEST(DbfTableTest, NumericFieldThatIsNotANumberFails) {
  const struct {
    const char* raw;
    const char* message;
  } cases[] = {
      {"   12a 3  ", "t.DBF: field ID (N 10.0) in row 2 holds \"12a 3\", which is not a number"},
      // An amount the producer could not fit into the field is lost, not empty.
      {"**********",
       "t.DBF: field ID (N 10.0) in row 2 holds asterisks: the number was too wide for the field when it was written"},
      {"     *****",
       "t.DBF: field ID (N 10.0) in row 2 holds asterisks: the number was too wide for the field when it was written"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto path = MakeTable(dir, 2);
    std::string bytes = ReadBytes(path);
    // The ID field of the second row: 257 + 74 + 1 = 332, where the 1 skips the flag byte. ID is
    // the first field, so no offset is added.
    bytes.replace(Word16(bytes, 8) + Word16(bytes, 10) + 1, 10, c.raw);
    WriteBytes(path, bytes);
    const DbfTable table = DbfTable::Open(path);
    EXPECT_EQ(FailureOf([&] { table.Get(1, 0); }), c.message) << c.raw;
    // Fails just as reading does, so a caller that only asks whether the field is empty still
    // learns of the lost number.
    EXPECT_EQ(FailureOf([&] { table.IsEmptyText(1, 0); }), c.message) << c.raw;
  }
}

TEST(DbfTableTest, LanguageDriverByteNamesTheCodePage) {
  const struct {
    unsigned char driver;
    std::optional<CodePage> page;  // nullopt: refused
  } cases[] = {
      {0x00, CodePage::kWindows1251}, {0x57, CodePage::kWindows1251}, {0xC9, CodePage::kWindows1251},
      {0x26, CodePage::kCp866},       {0x65, CodePage::kCp866},       {0x03, std::nullopt},
      {0x64, std::nullopt},           {0x1F, std::nullopt},
  };
  TempDir dir;
  const std::string good = ReadBytes(MakeTable(dir, 1));
  for (const auto& c : cases) {
    std::string bytes = good;
    bytes[29] = static_cast<char>(c.driver);
    if (c.page) {
      EXPECT_EQ(DbfTable::FromBytes("caption.DBF", bytes).Page(), *c.page) << int(c.driver);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c.driver);
      EXPECT_EQ(FailureOf([&] { DbfTable::FromBytes("caption.DBF", bytes); }),
                std::string("caption.DBF is written in a code page paytrans cannot read: its language driver ") +
                    "byte is " + hex + ", but paytrans reads only 0x00, 0x57 and 0xC9 (Windows-1251) and 0x26 and " +
                    "0x65 (CP866)");
    }
  }
}

TEST(DbfTableTest, RowsBeyondTheRecordCountAreRefused) {
  TempDir dir;
  const std::string good = ReadBytes(MakeTable(dir, 2));  // ends with the 0x1A end marker
  // Cuts off the one-byte end mark and leaves the header and two whole rows, 257 + 2 * 74 = 405
  // bytes, for the cases to add their own endings.
  const std::string rows = good.substr(0, good.size() - 1);
  const std::string row = Record(good, 0);
  const std::string refused =
      "detail.DBF holds 74 bytes beyond the rows its header counts (2), at least one whole row more; paytrans "
      "reads only tables whose header counts every row";
  // One end mark is left out of the count, before or after the surplus: a mark and a row are 75
  // bytes but are reported as 74. The rest is compared with the record length, so 73 bytes are
  // accepted and 74 refused.
  const struct {
    std::string bytes;
    std::string message;  // empty: opens, with 2 rows
  } cases[] = {
      {good, ""},
      {rows, ""},
      {rows + "\x1A\x1A", ""},
      {rows + row.substr(0, 73) + "\x1A", ""},  // less than a row: kept as it was
      {rows + row + "\x1A", refused},
      {rows + row, refused},
      {rows + "\x1A" + row, refused},
      {rows + row + row + "\x1A",
       "detail.DBF holds 148 bytes beyond the rows its header counts (2), at least one whole row more; paytrans "
       "reads only tables whose header counts every row"},
  };
  for (const auto& c : cases) {
    // The row count is compared inside the call, because a refused table throws in FromBytes and
    // has no count to compare.
    const std::string failure =
        FailureOf([&] { EXPECT_EQ(DbfTable::FromBytes("detail.DBF", c.bytes).RowCount(), 2u); });
    EXPECT_EQ(failure, c.message.empty() ? "(no failure)" : c.message) << c.bytes.size();
  }
}

TEST(DbfTableTest, TextFitsTellsWhetherAnotherCodePageHoldsTheText) {
  // The literal with \x98 is split because the hex escape would take the following b as another
  // digit. That byte stands for no character, so it does not fit even the table's own page.
  const struct {
    CodePage page;
    std::string raw;
    bool fitsWindows1251;
    bool fitsCp866;
  } cases[] = {
      {CodePage::kWindows1251, "\xC0\xE1\xE2 12", true, true},  // Абв 12
      {CodePage::kWindows1251,
       "a\x98"
       "b",
       false, false},                                   // undefined in Windows-1251
      {CodePage::kWindows1251, "\x85", true, false},    // …
      {CodePage::kCp866, "\x80\xA1\xE2", true, true},   // Абт
      {CodePage::kCp866, "\xC3\xC4\xB4", false, true},  // ├─┤
      {CodePage::kCp866, "\xF8\xFC", true, true},       // °№
      {CodePage::kCp866, "\xFB", false, true},          // √
  };
  for (const auto& c : cases) {
    TempDir dir;
    DbfTable table = DbfTable::Create(dir / "t.DBF", {{"NOTE", DbfFieldType::kCharacter, 10}}, c.page);
    table.Append({});
    table.Save();
    std::string bytes = ReadBytes(table.Path());
    // Patches the file instead of calling Set, which takes UTF-8 and so has no way to express an
    // undefined byte. The field comes first, right after the flag byte.
    bytes.replace(Word16(bytes, 8) + 1, c.raw.size(), c.raw);
    const DbfTable edited = DbfTable::FromBytes("t.DBF", bytes);
    EXPECT_EQ(edited.TextFits(0, 0, CodePage::kWindows1251), c.fitsWindows1251) << c.raw;
    EXPECT_EQ(edited.TextFits(0, 0, CodePage::kCp866), c.fitsCp866) << c.raw;
  }
}

TEST(DbfTableTest, WritesNumbersWithoutTheLocale) {
  // Text given to a numeric field is parsed and laid out anew, so "1234.5" gains a decimal. 2.5
  // lies exactly halfway and goes to the even 2, while the double nearest to 0.005 is slightly
  // above it and becomes 0.01. A negative number that rounds to zero loses its sign.
  const struct {
    const char* field;
    Value value;
    std::string expected;
  } cases[] = {
      {"ID", std::int64_t{901}, "       901"},
      {"ID", 901.0, "       901"},
      {"ID", 2.5, "         2"},
      {"ID", -3, "        -3"},
      {"ID", " 77 ", "        77"},
      {"ID", Value(), "          "},
      {"SUMMA", 12.5, "       12.50"},
      {"SUMMA", 5, "        5.00"},
      {"SUMMA", "1234.5", "     1234.50"},
      {"SUMMA", 0.005, "        0.01"},
      {"SUMMA", -0.001, "        0.00"},
      {"SUMMA", -1234567.89, " -1234567.89"},
      {"RATE", 1.5, "       1.500"},
      {"BIG", INT64_MAX, " 9223372036854775807"},
      {"BIG", "-9223372036854775808", "-9223372036854775808"},
      {"DT", "20240131", "20240131"},
      {"OK", "F", "F"},
      {"NAME", " Ёж", " \xA8\xE6       "},
  };
  const RussianLocale russian;
  if (russian.Active()) {
    // A Russian locale that used a point would let the cases pass without proving anything, so the
    // comma itself is required.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  TempDir dir;
  const auto path = MakeTable(dir, 1);
  const std::string before = ReadBytes(path);
  for (const auto& c : cases) {
    DbfTable table = DbfTable::Open(path);
    const std::size_t field = table.Field(c.field);
    table.Set(0, field, c.value);
    table.Save();
    const DbfField& f = table.Fields()[field];
    EXPECT_EQ(Record(ReadBytes(path), 0).substr(1 + f.offset, f.width), c.expected.substr(0, f.width))
        << c.field << " " << c.value.ToText();
    WriteBytes(path, before);
  }
}

TEST(DbfTableTest, ValuesThatDoNotFitFailAndLeaveTheField) {
  // Width is measured on the finished text: -1234567890 needs eleven places with its sign, and
  // 1234567890.5 becomes 1234567890.50, thirteen places for twelve. Text is counted in characters,
  // not UTF-8 bytes: "Съешь ещё!" takes eighteen bytes but is ten characters and fits. A date
  // needs a real month too, so 13 is refused.
  const struct {
    const char* field;
    Value value;
    const char* message;
  } cases[] = {
      {"ID", 1e15, "t.DBF: the value 1000000000000000 does not fit field ID (N 10.0) in row 3"},
      {"ID", std::int64_t{-1234567890}, "t.DBF: the value -1234567890 does not fit field ID (N 10.0) in row 3"},
      {"ID", "12,5", "t.DBF: the value \"12,5\" for field ID (N 10.0) in row 3 is not a number"},
      {"SUMMA", 1234567890.5, "t.DBF: the value 1234567890.50 does not fit field SUMMA (N 12.2) in row 3"},
      {"NAME", "Съешь ещё!", "(no failure)"},
      {"NAME", "Съешь ещё!!", "t.DBF: the text of 11 characters does not fit field NAME (C 10) in row 3"},
      {"NAME", "日本",
       "t.DBF: the text for field NAME (C 10) in row 3 has a character that Windows-1251 cannot "
       "represent"},
      {"DT", "2024-01-31", "t.DBF: the value \"2024-01-31\" for field DT (D 8) in row 3 is not a date (YYYYMMDD)"},
      {"DT", "20241301", "t.DBF: the value \"20241301\" for field DT (D 8) in row 3 is not a date (YYYYMMDD)"},
      {"OK", "yes", "t.DBF: the value \"yes\" for field OK (L 1) in row 3 is not one of T, F, Y, N, ?"},
  };
  TempDir dir;
  DbfTable table = DbfTable::Open(MakeTable(dir, 3));
  for (const auto& c : cases) {
    const std::size_t field = table.Field(c.field);
    // Clears the field first, since the cases share one table: the check below could not otherwise
    // tell a refused value's traces from an earlier case's value.
    table.Set(2, field, Value());
    EXPECT_EQ(FailureOf([&] { table.Set(2, field, c.value); }), c.message);
    if (std::string(c.message) != "(no failure)") {
      EXPECT_EQ(table.Get(2, field), Value()) << c.field;
    }
  }
}

// What the system says of a folder that is not there, in its own words:
// Windows' in the user's language.
#ifdef _WIN32
const std::string kMissingFolderText = WindowsMessage(ERROR_PATH_NOT_FOUND);
#else
const std::string kMissingFolderText = "No such file or directory";
#endif

TEST(DbfTableTest, BadHeadersFailWithTheReason) {
  TempDir dir;
  const std::string good = ReadBytes(MakeTable(dir, 2));
  const std::size_t headerLength = Word16(good, 8);
  // Functions build the bytes, so each case edits its own copy of the good file. Some cases break
  // several rules at once, and the expected message then also fixes which check comes first.
  const struct {
    std::function<std::string()> bytes;
    const char* message;
  } cases[] = {
      {[&] { return good.substr(0, 10); }, "caption.DBF is not a valid dBase table: the file is only 10 bytes long"},
      {[&] { return "\x30" + good.substr(1); },
       "caption.DBF is not a valid dBase table: unsupported version byte 0x30"},
      {[&] { return good.substr(0, good.size() - 5); },
       "caption.DBF is not a valid dBase table: the file is shorter than its header says"},
      {[&] {
         std::string b = good;
         PutWord16(b, 8, headerLength - 1);
         return b;
       },
       "caption.DBF is not a valid dBase table: the header length is 256 bytes, but 7 fields need 257"},
      {[&] {
         std::string b = good;
         PutWord16(b, 8, 0xFFFF);
         return b;
       },
       "caption.DBF is not a valid dBase table: the file ends inside its header"},
      {[&] {
         // Repeats the descriptor of ID 300 times, then adds the old end mark, at headerLength -
         // 1, and the rows. The length written next is correct, 32 + 9600 + 1 = 9633, so the
         // number of fields is refused, ahead of the record length, which no longer matches
         // either.
         std::string b = good.substr(0, 32) + Repeat(good.substr(32, 32), 300) + good.substr(headerLength - 1);
         PutWord16(b, 8, 32 + 32 * 300 + 1);
         return b;
       },
       "caption.DBF is not a valid dBase table: the header lists more than 255 fields"},
      {[&] {
         // The file header and the descriptors of NAME and SUMMA fill all 96 bytes, with no room
         // for an end mark. The counted rows are gone too, but the field list is checked first.
         std::string b = good.substr(0, 32) + good.substr(64, 64);
         PutWord16(b, 8, 96);
         return b;
       },
       "caption.DBF is not a valid dBase table: the field list has no end mark"},
      {[&] {
         std::string b = good;
         // At 75 bytes a row the file would also be one byte short, 257 + 150 = 407 against 406,
         // but the field widths are compared first.
         PutWord16(b, 10, Word16(good, 10) + 1);
         return b;
       },
       "caption.DBF is not a valid dBase table: the record length is 75 bytes, but the fields need 74"},
      {[&] {
         std::string b = good;
         // Byte 11 of a descriptor is the field's type, and 32 + 32 skips the file header and the
         // descriptor of ID. The width, changed in the next case, is byte 16.
         b[32 + 32 + 11] = 'M';
         return b;
       },
       "caption.DBF is not a valid dBase table: field NAME has the unsupported type 'M'"},
      {[&] {
         std::string b = good;
         b[32 + 16] = 0;
         return b;
       },
       "caption.DBF is not a valid dBase table: field ID has width 0"},
  };
  const auto path = dir / "caption.DBF";
  for (const auto& c : cases) {
    WriteBytes(path, c.bytes());
    EXPECT_EQ(FailureOf([&] { DbfTable::Open(path); }), c.message);
  }
  EXPECT_EQ(FailureOf([&] { DbfTable::Open(dir / "missing.DBF"); }),
            "missing.DBF was not found in " + dir.Path().string());
  std::filesystem::create_directory(dir / "folder.DBF");
  EXPECT_EQ(FailureOf([&] { DbfTable::Open(dir / "folder.DBF"); }), "folder.DBF could not be read: Is a directory");
  EXPECT_EQ(FailureOf([&] { DbfTable::FromBytes("t.DBF", good).SaveAs(dir / "gone" / "copy.DBF"); }),
            "copy.DBF could not be saved in " + (dir / "gone").string() + ": " + kMissingFolderText);
}

// A row the header counts that no producer wrote: the end mark where a row
// should begin (the file was cut and a producer wrote on at the count it had
// read), or zeros where the file grew over a gap.
TEST(DbfTableTest, ACountedRowThatIsNoRecordIsNamedAsDamage) {
  TempDir dir;
  const std::string good = ReadBytes(MakeTable(dir, 3, "caption.DBF"));
  const std::size_t headerLength = Word16(good, 8);
  const std::size_t recordLength = Word16(good, 10);
  const std::string what =
      ". The file is damaged: a program wrote it at a row count that was no longer true, or a write into it was cut "
      "short. Nothing was imported. Restore caption.DBF from a copy, or have the producing system write it again, "
      "then start paytrans again.";
  const struct {
    std::size_t row;
    std::string record;
    std::string message;
  } cases[] = {
      {1, "\x1A" + std::string(recordLength - 1, ' '),
       "row 2 of caption.DBF is not a record: it begins with the end mark 0x1A of the rows" + what},
      {2, std::string(recordLength, '\0'),
       "row 3 of caption.DBF is not a record: all of its 74 bytes are zeros" + what},
      // A NUL flag over a record that holds data is read as a live row, as before.
      {0, std::string(1, '\0') + std::string(recordLength - 1, ' '), "(no failure)"},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    // Swaps a record for one of the same length, so the header's count and the file size still
    // agree and only the row's content can be refused.
    bytes.replace(headerLength + c.row * recordLength, recordLength, c.record);
    EXPECT_EQ(FailureOf([&] { DbfTable::FromBytes(dir / "caption.DBF", bytes); }), c.message) << c.row;
  }
  std::string bytes = good;
  // Only the flag byte changes and the rest of the row keeps its data: an end mark in that place
  // is enough to refuse the file.
  bytes[headerLength + recordLength] = 0x1A;
  EXPECT_EQ(test_support::RussianFailureOf([&] { DbfTable::FromBytes(dir / "caption.DBF", bytes); }),
            "строка 2 файла caption.DBF — не запись: она начинается с метки конца строк 0x1A. Файл повреждён: "
            "программа записала его по уже неверному числу строк, или запись в него оборвалась. Ничего не "
            "перенесено. Восстановите caption.DBF из копии или попросите систему, которая его пишет, записать его "
            "заново, затем запустите paytrans снова.");
}

TEST(DbfTableTest, FindsFieldsWhateverTheCase) {
  TempDir dir;
  const DbfTable table = DbfTable::Open(MakeTable(dir, 0));
  EXPECT_EQ(table.FindField("summa"), 2u);
  EXPECT_EQ(table.Field("Rate"), 3u);
  EXPECT_EQ(table.FindField("SUMM"), std::nullopt);
  // FindField reports a missing field as nullopt, while Field throws, giving the name in upper
  // case.
  EXPECT_EQ(FailureOf([&] { table.Field("InnKazna"); }), "t.DBF: field INNKAZNA is missing");
}

// Reads every field, letting fields that are not numbers fail.
void ReadEveryField(const DbfTable& table) {
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (std::size_t field = 0; field < table.Fields().size(); ++field) {
      try {
        table.Get(row, field);
      } catch (const Failure& failure) {
        // rfind at position 0 tests for a prefix. A failure to read a field has a colon after the
        // file name, a refusal to open the file has a space.
        EXPECT_EQ(std::string(failure.what()).rfind(table.Path().filename().string() + ": ", 0), 0u);
      }
    }
  }
}

// Truncated, garbled and random files either open or fail with a message;
// run this under -fsanitize=address after changing the header checks.

TEST(DbfTableTest, GarbledFilesFailCleanly) {
  TempDir dir;
  const std::string good = ReadBytes(MakeTable(dir, 3));
  // The fixed seed gives the same files on each run with one standard library; another library's
  // uniform_int_distribution may draw differently.
  std::mt19937 random(20240131);
  const auto pick = [&](std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit)(random); };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = good;
    switch (round % 4) {
      case 0:
        bytes.resize(pick(good.size()));
        break;
      case 1:
        for (std::size_t n = pick(8); n > 0; --n) bytes[pick(bytes.size() - 1)] = static_cast<char>(pick(255));
        break;
      case 2:
        // Overwrites the header length at byte 8 or the record length at byte 10, the two words
        // from which the position of a row is worked out.
        PutWord16(bytes, 8 + 2 * pick(1), static_cast<unsigned>(pick(0xFFFF)));
        break;
      default:
        bytes.resize(pick(600));
        for (char& b : bytes) b = static_cast<char>(pick(255));
        // 0x03 is the dBase III version byte. Random bytes seldom begin with it, so without this
        // line few of these files would reach the checks behind the version.
        if (!bytes.empty()) bytes[0] = 0x03;
    }
    try {
      // ReadEveryField catches the failures of single fields itself, so the handler below is for
      // files refused on opening. An exception of another type is not caught and fails the test.
      ReadEveryField(DbfTable::FromBytes("fuzz.DBF", bytes));
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind("fuzz.DBF ", 0), 0u) << failure.what();
    }
  }
}

}  // namespace
}  // namespace paytrans
