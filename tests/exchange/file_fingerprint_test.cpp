/*
 * Checks how a file's current bytes are compared with a fingerprint taken when it was read, so
 * that newly appended rows can be told from a half-finished append and from any other edit. The
 * cases are made by altering copies of a real table's bytes at known DBF offsets. The
 * fingerprint's text form is checked separately, by a round trip and by malformed inputs.
 */
#include "exchange/file_fingerprint.h"

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "demo/demo_folder.h"
#include "tests/support/file_text.h"
#include "tests/support/producer_writes.h"
#include "tests/support/temp_dir.h"

namespace paytrans::testing {
namespace {

using demo::OrdinaryHeader;

// A DBF header holds its row count in bytes 4 to 7, lowest byte first: 3 becomes 03 00 00 00.
// `bytes` must be at least 8 long.
std::string SetCount(std::string bytes, std::size_t count) {
  for (std::size_t i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(FileFingerprintTest, TellsAppendedRowsFromOtherChanges) {
  TempDir dir;
  demo::CreateEmptyExchange(dir.Path());
  const auto file = dir / "caption.DBF";
  AppendInPlace(file, {OrdinaryHeader(1, 101), OrdinaryHeader(2, 102)});
  const DbfTable table = DbfTable::Open(file);
  const FileFingerprint read = FingerprintOf(table.Image(), table.HeaderLength(), table.RecordLength(), 2);
  // Copied before the third row is appended, so it holds the same two rows as the fingerprint.
  const std::string original = FileText(file);
  AppendInPlace(file, {OrdinaryHeader(3, 103)});
  const std::string appended = FileText(file);
  // Where the third row starts, which in `original` is the position of the end mark.
  const std::size_t rowsEnd = table.HeaderLength() + 2 * table.RecordLength();
  const std::string newRow = appended.substr(rowsEnd, table.RecordLength());

  std::string otherDate = original;
  // Byte 1 belongs to the header's date of last update, which changes without any row changing.
  otherDate[1] = static_cast<char>(otherDate[1] + 1);
  std::string rowChanged = original;
  rowChanged[table.HeaderLength() + 5] ^= 1;
  std::string rowDeleted = original;
  // The first byte of a DBF row is its deletion flag; '*' marks it deleted.
  rowDeleted[table.HeaderLength()] = '*';
  std::string fieldRenamed = original;
  // Field descriptors start at byte 32, so this alters the first letter of the first field's name.
  fieldRenamed[32] ^= 1;

  using Kind = FileChange::Kind;
  struct Case {
    const char* what;
    std::string bytes;
    // Unsettled means count and bytes disagree: three rows under a count of 2, or two rows under a
    // count of 3. A missing end mark alone does not make a file unsettled.
    Kind kind;
    std::size_t appended;
  } cases[] = {
      {"as read", original, Kind::kRowsOnlyAppended, 0},
      {"another update date", otherDate, Kind::kRowsOnlyAppended, 0},
      {"a row appended", appended, Kind::kRowsOnlyAppended, 1},
      {"appended without an end mark", appended.substr(0, appended.size() - 1), Kind::kRowsOnlyAppended, 1},
      {"a row written, not yet counted", original.substr(0, rowsEnd) + newRow + "\x1A", Kind::kUnsettled, 0},
      {"a row counted, not yet written", SetCount(original, 3), Kind::kUnsettled, 0},
      {"a row changed", rowChanged, Kind::kChanged, 0},
      {"a row marked deleted", rowDeleted, Kind::kChanged, 0},
      {"a field renamed", fieldRenamed, Kind::kChanged, 0},
      {"a row removed", SetCount(original.substr(0, rowsEnd - table.RecordLength()), 1) + "\x1A", Kind::kChanged, 0},
      {"emptied", "", Kind::kChanged, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileChange change = CompareWithRead(c.bytes, read);
    EXPECT_EQ(change.kind, c.kind);
    if (c.kind != Kind::kRowsOnlyAppended) continue;
    EXPECT_EQ(change.appendedCount, c.appended);
    EXPECT_EQ(std::string(change.appendedRows), c.appended ? newRow : "");
  }
}

TEST(FileFingerprintTest, TextRoundTripsAndIsParsedStrictly) {
  // The last number has its top bit set, so it survives only if handled as unsigned 64-bit.
  const FileFingerprint fingerprint{1025, 1024, 3, 0xFEDCBA9876543210ull};
  FileFingerprint parsed;
  ASSERT_TRUE(ParseFingerprint(FingerprintText(fingerprint), parsed));
  EXPECT_EQ(parsed, fingerprint);
  // Exactly four unsigned numbers with single spaces between them are accepted. Read as
  // hexadecimal, the last entry's 1 with sixteen zeros is 2^64, one more than 64 bits hold.
  for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "1 2 3 x", "-1 2 3 4", "1  2 3 4", "1 2 3 4 ", "1 2 +3 4",
                          "1 2 3 10000000000000000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseFingerprint(bad, parsed));
  }
}

}  // namespace
}  // namespace paytrans::testing
