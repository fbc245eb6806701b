// The order of the rejected documents when sorted by a column, which both
// windows show.
#include "presentation/rejected_document_order.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// One column's cells as the run summary holds them, sorted both ways:
// numbers and dates by value, not as text; cells that cannot be read go
// after the others; equal cells keep their order.
TEST(RejectedDocumentOrderTest, SortsEachKindByItsValue) {
  const struct {
    std::string name;
    ColumnKind kind;
    std::vector<std::string> cells;
    std::vector<std::size_t> ascending;
    std::vector<std::size_t> descending;
  } cases[] = {
      {"amounts", ColumnKind::kAmount, {"100.5", "9.99", "1234567.89", "-0.5", "20"}, {3, 1, 4, 0, 2}, {2, 0, 4, 1, 3}},
      {"identifiers", ColumnKind::kIdentifier, {"12", "9", "100", " 11 "}, {1, 3, 0, 2}, {2, 0, 3, 1}},
      {"dates across years and months",
       ColumnKind::kDate,
       {"14.12.2026", "01.01.2027", "31.01.2026", "02.12.2026"},
       {2, 3, 0, 1},
       {1, 0, 3, 2}},
      {"text by its bytes", ColumnKind::kText, {"б", "a", "B", "а"}, {2, 1, 3, 0}, {0, 3, 1, 2}},
      {"unreadable after readable, then by text",
       ColumnKind::kAmount,
       {"x", "5", "", "1.5"},
       {3, 1, 2, 0},
       {0, 2, 1, 3}},
      {"dates that are no dates", ColumnKind::kDate, {"32.01.2026", "01.13.2026", "01.02.2026"}, {2, 1, 0}, {0, 1, 2}},
      {"equal cells keep their order", ColumnKind::kAmount, {"7", "7.0", "3", "7"}, {2, 0, 3, 1}, {1, 0, 3, 2}},
  };
  for (const auto& c : cases) {
    std::vector<RejectedDocumentRow> rows;
    for (const std::string& cell : c.cells) rows.push_back({"first", cell});
    EXPECT_EQ(RowOrder(rows, 1, c.kind, true), c.ascending) << c.name;
    EXPECT_EQ(RowOrder(rows, 1, c.kind, false), c.descending) << c.name;
  }
}

// What Copy gives, the same in both windows: the rows selected in the order
// shown, every row shown when none is selected.
TEST(RejectedDocumentOrderTest, CopiesTheSelectedRowsInTheOrderShown) {
  const std::vector<std::size_t> shown = {2, 0, 3, 1};
  const struct {
    const char* name;
    std::vector<std::size_t> selected;
    std::vector<std::size_t> copied;
  } cases[] = {
      {"none selected: all, as shown", {}, {2, 0, 3, 1}},
      {"one", {3}, {3}},
      {"selected in another order", {1, 2}, {2, 1}},
      {"all", {0, 1, 2, 3}, {2, 0, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowsToCopy(shown, c.selected), c.copied);
  }
  const std::vector<RejectedDocumentRow> rows = {{"a"}, {"b"}, {"c"}};
  EXPECT_EQ(PickedRows(rows, {2, 0, 7}), (std::vector<RejectedDocumentRow>{{"c"}, {"a"}}));
}

}  // namespace
}  // namespace paytrans
