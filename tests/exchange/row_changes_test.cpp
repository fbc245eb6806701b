/*
 * Checks on short byte strings, without files, how changed rows are found, how a row's present
 * bytes are judged against a change, and which header differences still count as the same layout.
 */
#include "exchange/row_changes.h"

#include <gtest/gtest.h>

namespace paytrans::test_support {
namespace {

TEST(RowChangesTest, OnlyRowsThatDifferAreChanges) {
  DbfHeaderFacts layout;
  layout.headerLength = 2;
  layout.recordLength = 3;
  layout.rowCount = 3;
  // Rows start after the two bytes HH and take three bytes each; row 0 is the same in both images,
  // so the changes start at row 1.
  const std::vector<RowChange> changes = ChangedRows("HH 1a 2b 3c", "HH 1a*2b 3d", layout);
  EXPECT_EQ(changes, (std::vector<RowChange>{{1, " 2b", "*2b"}, {2, " 3c", " 3d"}}));
}

TEST(RowChangesTest, ARowNowIsJudgedByteByByte) {
  const RowChange change{0, " 12", "*34"};
  const struct {
    const char* now;
    RowNow judged;
  } cases[] = {
      {" 12", RowNow::kAsRead}, {"*34", RowNow::kAsWritten}, {"*12", RowNow::kTorn},   {" 34", RowNow::kTorn},
      {" 14", RowNow::kTorn},   {" 15", RowNow::kChanged},   {"*1", RowNow::kChanged}, {"", RowNow::kChanged},
  };
  for (const auto& c : cases) EXPECT_EQ(JudgeRow(c.now, change), c.judged) << c.now;
}

TEST(RowChangesTest, AHeaderKeepsItsLayoutWhateverItsDateAndAGrownCount) {
  std::string read(33, '\0');
  read[0] = 0x03;
  read[4] = 5;  // five rows
  // The row count is little-endian in bytes 4 to 7, so setting byte 7 to 1 below makes it
  // 16777221.
  read[8] = 33;
  read[32] = 0x0D;
  const auto with = [&](std::size_t at, char value) {
    std::string changed = read;
    changed[at] = value;
    return changed;
  };
  EXPECT_TRUE(KeepsLayout(read, read));
  EXPECT_TRUE(KeepsLayout(with(2, 12), read)) << "another date";
  EXPECT_TRUE(KeepsLayout(with(4, 6), read)) << "a row appended";
  EXPECT_TRUE(KeepsLayout(with(7, 1), read)) << "many rows appended";
  EXPECT_FALSE(KeepsLayout(with(4, 4), read)) << "a row removed";
  EXPECT_FALSE(KeepsLayout(with(10, 1), read)) << "another row length";
  EXPECT_FALSE(KeepsLayout(with(0, 0x83), read)) << "another version";
  EXPECT_FALSE(KeepsLayout(with(14, 1), read)) << "a transaction under way";
  EXPECT_FALSE(KeepsLayout(read.substr(0, 32), read)) << "cut short";
}

}  // namespace
}  // namespace paytrans::test_support
