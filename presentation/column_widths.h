#pragma once

// How the columns of a table share the table's width, the same in every
// window: no column narrower than its title, no horizontal scroll bar while
// the titles fit.

#include <vector>

namespace paytrans {

// A column's wishes, in pixels.
struct ColumnWish {
  int wanted = 0;        // as wide as its widest cell or its title
  int least = 0;         // its title's width: never narrower
  bool elastic = false;  // long text, shown elided when narrowed; takes the room left over
};

// The widths of `columns` in a table `room` pixels wide. When every column's
// wanted width fits, the room left over goes to the elastic columns (to the
// last column when none is elastic). When it does not, the elastic columns
// give up what is needed, each in proportion to what it has above its
// least width; when even their least widths leave no room, every column
// gets at least its least width, and the table is wider than `room`.
std::vector<int> ColumnWidths(const std::vector<ColumnWish>& columns, int room);

}  // namespace paytrans
