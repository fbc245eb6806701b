#include "exchange/caption_table.h"

#include <gtest/gtest.h>

#include "demo/demo_folder.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using demo::Fields;

// A caption table on disk with the given (ID, ERROR) rows, opened again.
CaptionTable MakeCaption(const testing::TempDir& dir, const std::vector<std::pair<Value, Value>>& rows) {
  demo::CreateEmptyExchange(dir.Path());
  DbfTable table = DbfTable::Open(dir / "caption.DBF");
  for (const auto& [id, error] : rows) demo::AppendByName(table, Fields{{"ID", id}, {"ERROR", error}});
  table.Save();
  return CaptionTable(DbfTable::Open(dir / "caption.DBF"));
}

std::string ErrorOf(const CaptionTable& caption, std::size_t row) {
  return caption.Table().Get(row, caption.Columns().error).ToText();
}

TEST(CaptionTableTest, HeaderStatusOfFirstHeaderWithTheId) {
  testing::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{7, Value::Null()}, {7, "Ошибка"}, {8, "   "}, {9, "Неверный Л.С."}});
  struct Case {
    double id;
    int expected;
  } cases[] = {{7, 1}, {8, 1}, {9, 0}, {10, -1}, {7.5, -1}};
  for (const auto& c : cases) EXPECT_EQ(caption.HeaderStatus(c.id), c.expected) << c.id;

  testing::TempDir emptyDir;
  CaptionTable empty = MakeCaption(emptyDir, {});
  EXPECT_EQ(empty.HeaderStatus(0), -1);
  EXPECT_EQ(empty.HeaderStatus(1), -1);
}

TEST(CaptionTableTest, MarkHeaderErrorKeepsTheFirstText) {
  testing::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{7, Value::Null()}, {7, Value::Null()}, {9, "Р/С Казначейства?"}});
  caption.MarkHeaderError("Неверный КВР", 7);
  caption.MarkHeaderError("Неверный КЦСР", 7);
  caption.MarkHeaderError("Неверный КВР", 9);
  caption.MarkHeaderError("Неверный КВР", 42);
  EXPECT_EQ(ErrorOf(caption, 0), "Неверный КВР");
  EXPECT_EQ(ErrorOf(caption, 1), "");
  EXPECT_EQ(ErrorOf(caption, 2), "Р/С Казначейства?");
  EXPECT_EQ(caption.HeaderStatus(7), 0);
}

TEST(CaptionTableTest, LookupFollowsRenumberingAndDeletes) {
  testing::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{5, Value::Null()}, {3, "x"}});
  EXPECT_EQ(caption.HeaderStatus(5), 1);
  caption.SetId(0, Value(std::int64_t{105}));
  caption.SetId(1, Value(std::int64_t{5}));
  EXPECT_EQ(caption.HeaderStatus(105), 1);
  EXPECT_EQ(caption.HeaderStatus(5), 0);
  caption.Delete(0);
  EXPECT_EQ(caption.HeaderStatus(105), -1);
  caption.MarkHeaderError("Неверный КВР", 105);
  EXPECT_EQ(ErrorOf(caption, 0), "");
}

}  // namespace
}  // namespace paytrans
