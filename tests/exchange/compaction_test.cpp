#include "exchange/compaction.h"

#include <gtest/gtest.h>

namespace paytrans::test_support {
namespace {

// A header of 32 bytes and five rows of three bytes, two marked deleted.
std::string Image() {
  std::string header(32, '\0');
  header[4] = 5;
  header[8] = 32;
  header[10] = 3;
  return header + " a1*b2 c3*d4 e5";
}

DbfHeaderFacts Layout() { return ReadDbfHeader(Image()); }

TEST(CompactionTest, LiveRowsMoveUpOverTheDeletedOnes) {
  // The changes are views into the image, which must outlive them.
  const std::string image = Image();
  const Compaction compaction = Compact("caption", "caption.DBF", image, Layout());
  EXPECT_EQ(compaction.file.keepRows, 3u);
  EXPECT_EQ(compaction.file.changes, (std::vector<RowChange>{{1, "*b2", " c3"}, {2, " c3", " e5"}}));
  EXPECT_EQ(compaction.newPlaces, (std::vector<std::optional<std::uint32_t>>{0u, std::nullopt, 1u, std::nullopt, 2u}));
  EXPECT_EQ(compaction.file.header, Image().substr(0, 32));
  // What it leaves behind the kept rows, as it leaves them: marked deleted.
  EXPECT_EQ(compaction.file.staleRows, (std::vector<std::uint64_t>{StaleRowHash("*d4"), StaleRowHash("*e5")}));
  EXPECT_EQ(StaleRowHash("\x1A"
                         "d4"),
            StaleRowHash("*d4"));
}

TEST(CompactionTest, TheRecordFollowsTheRowsToTheirNewPlaces) {
  ImportRecord record;
  ImportedRun run;
  run.captionRows = 4;  // the fifth row came after the run
  run.detailRows = 5;
  run.captionLayout = Image().substr(0, 32);
  run.kept = {{0, 1, 901}, {2, 3, 903}, {3, 4, 904}};
  run.captionDeleted = {{1, 7}, {3, 8}};
  run.detailDeleted = {{1, 9}};
  record.runs = {run};
  const std::string image = Image();
  const Compaction caption = Compact("caption", "caption.DBF", image, Layout());
  const ImportRecord compacted = CompactedRecord(record, caption, caption);
  const ImportedRun& after = compacted.runs[0];
  EXPECT_EQ(after.captionRows, 2u);
  EXPECT_EQ(after.detailRows, 3u);
  EXPECT_EQ(after.kept, (std::vector<RenumberedHeader>{{0, 1, 901}, {1, 3, 903}}));
  EXPECT_TRUE(after.captionDeleted.empty());
  EXPECT_TRUE(after.detailDeleted.empty());
  EXPECT_EQ(ReadDbfHeader(after.captionLayout).rowCount, 2u);
}

}  // namespace
}  // namespace paytrans::test_support
