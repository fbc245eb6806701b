/*
 * Checks how CaptionTable finds a header row by its ID and judges it by its ERROR text: blank is
 * valid, other text is rejected, and no such row is missing. MakeCaption saves the given rows and
 * loads them from disk; the tests then mark, renumber or delete rows and look at HeaderStateOf or
 * at the text from ErrorOf. Steps within a test build on the ones before.
 */
#include "exchange/caption_table.h"

#include <gtest/gtest.h>

#include "demo/demo_folder.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using demo::Fields;

// A caption table on disk with the given (ID, ERROR) rows, opened again.
CaptionTable MakeCaption(const test_support::TempDir& dir, const std::vector<std::pair<Value, Value>>& rows) {
  demo::CreateEmptyExchange(dir.Path());
  DbfTable table = DbfTable::Open(dir / "caption.DBF");
  for (const auto& [id, error] : rows) demo::AppendByName(table, Fields{{"ID", id}, {"ERROR", error}});
  table.Save();
  return CaptionTable(DbfTable::Open(dir / "caption.DBF"));
}

std::string ErrorOf(const CaptionTable& caption, std::size_t row) {
  return caption.Table().Get(row, caption.Columns().error).ToText();
}

TEST(CaptionTableTest, HeaderStateOfFirstHeaderWithTheId) {
  test_support::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{7, Value::Null()}, {7, "Ошибка"}, {8, "   "}, {9, "Неверный Л.С."}});
  // The first row with ID 7 decides, so the error on the second does not count. 7.5 is not cut
  // down to 7.
  struct Case {
    double id;
    HeaderState expected;
  } cases[] = {{7, HeaderState::kValid},
               {8, HeaderState::kValid},
               {9, HeaderState::kRejected},
               {10, HeaderState::kMissing},
               {7.5, HeaderState::kMissing}};
  for (const auto& c : cases) EXPECT_EQ(caption.HeaderStateOf(c.id), c.expected) << c.id;

  test_support::TempDir emptyDir;
  CaptionTable empty = MakeCaption(emptyDir, {});
  EXPECT_EQ(empty.HeaderStateOf(0), HeaderState::kMissing);
  EXPECT_EQ(empty.HeaderStateOf(1), HeaderState::kMissing);
}

TEST(CaptionTableTest, MarkHeaderErrorKeepsTheFirstText) {
  test_support::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{7, Value::Null()}, {7, Value::Null()}, {9, "Р/С Казначейства?"}});
  caption.MarkHeaderError("Неверный КВР", 7);
  caption.MarkHeaderError("Неверный КЦСР", 7);
  caption.MarkHeaderError("Неверный КВР", 9);
  // An ID that no row has is accepted without a failure.
  caption.MarkHeaderError("Неверный КВР", 42);
  EXPECT_EQ(ErrorOf(caption, 0), "Неверный КВР");
  EXPECT_EQ(ErrorOf(caption, 1), "");
  EXPECT_EQ(ErrorOf(caption, 2), "Р/С Казначейства?");
  EXPECT_EQ(caption.HeaderStateOf(7), HeaderState::kRejected);
}

TEST(CaptionTableTest, LookupFollowsRenumberingAndDeletes) {
  test_support::TempDir dir;
  CaptionTable caption = MakeCaption(dir, {{5, Value::Null()}, {3, "x"}});
  EXPECT_EQ(caption.HeaderStateOf(5), HeaderState::kValid);
  caption.SetId(0, Value(std::int64_t{105}));
  // This row carries the error "x", so ID 5, valid a moment ago on row 0, must now be rejected; an
  // answer kept from the first lookup would be wrong.
  caption.SetId(1, Value(std::int64_t{5}));
  EXPECT_EQ(caption.HeaderStateOf(105), HeaderState::kValid);
  EXPECT_EQ(caption.HeaderStateOf(5), HeaderState::kRejected);
  caption.Delete(0);
  EXPECT_EQ(caption.HeaderStateOf(105), HeaderState::kMissing);
  // Row 0 can still be read after Delete, and its blank text shows that marking passes over
  // deleted rows too.
  caption.MarkHeaderError("Неверный КВР", 105);
  EXPECT_EQ(ErrorOf(caption, 0), "");
}

}  // namespace
}  // namespace paytrans
