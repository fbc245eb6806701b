// How the columns of the rejected documents share a table's width in both
// windows.
#include "presentation/column_widths.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

TEST(ColumnWidthsTest, ElasticColumnsTakeOrGiveTheRoom) {
  // number | recipient (elastic) | error (elastic)
  const std::vector<ColumnWish> columns = {{60, 50, false}, {300, 80, true}, {200, 40, true}};
  // At 460 the wishes (560) are 100 too wide. The elastic columns stand 220 and 160 above their
  // least, so the first gives 100 * 220 / 380 = 57, rounded down, and the last the other 43. The
  // number column keeps its 60, though its least is 50.
  const struct {
    const char* name;
    int room;
    std::vector<int> widths;
  } cases[] = {
      {"exactly wide enough", 560, {60, 300, 200}},
      {"room left over, shared by the elastic columns", 660, {60, 350, 250}},
      {"an odd pixel to the last elastic column", 561, {60, 300, 201}},
      {"too narrow: shrunk in proportion to what is above the least", 460, {60, 243, 157}},
      {"down to the least widths", 180, {60, 80, 40}},
      {"narrower than the least widths: the titles still fit", 100, {60, 80, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> widths = ColumnWidths(columns, c.room);
    EXPECT_EQ(widths, c.widths);
    // 180 is 60 + 80 + 40; with less room the widths stay there and run past the room, so their
    // sum no longer matches it.
    if (c.room >= 180) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.room);
    }
  }
}

TEST(ColumnWidthsTest, WithoutElasticColumnsTheLastTakesTheRoom) {
  EXPECT_EQ(ColumnWidths({{50, 40, false}, {70, 30, false}}, 200), (std::vector<int>{50, 150}));
  // The wishes take 120, and nothing shrinks without an elastic column.
  EXPECT_EQ(ColumnWidths({{50, 40, false}, {70, 30, false}}, 100), (std::vector<int>{50, 70}));
  EXPECT_EQ(ColumnWidths({{10, 40, false}}, 30), (std::vector<int>{40}));  // never below the title
  EXPECT_TRUE(ColumnWidths({}, 100).empty());
}

}  // namespace
}  // namespace paytrans
