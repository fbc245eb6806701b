#include "presentation/column_widths.h"

#include <algorithm>
#include <cstddef>

namespace paytrans {

std::vector<int> ColumnWidths(const std::vector<ColumnWish>& columns, int room) {
  std::vector<int> widths;
  int total = 0;
  int elasticCount = 0;
  for (const ColumnWish& column : columns) {
    widths.push_back(std::max(column.wanted, column.least));
    total += widths.back();
    if (column.elastic) ++elasticCount;
  }
  if (columns.empty()) return widths;
  if (total <= room) {
    // The room left over, spread over the elastic columns; the rest of the
    // division to the last of them.
    const int extra = room - total;
    if (elasticCount == 0) {
      widths.back() += extra;
      return widths;
    }
    int given = 0;
    int seen = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!columns[i].elastic) continue;
      const int share = ++seen == elasticCount ? extra - given : extra / elasticCount;
      widths[i] += share;
      given += share;
    }
    return widths;
  }
  // Too wide: the elastic columns shrink towards their least widths.
  long long spare = 0;  // what the elastic columns have above their least widths
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].elastic) spare += widths[i] - columns[i].least;
  const long long excess = total - room;
  if (spare <= 0) return widths;
  const long long cut = std::min(excess, spare);
  long long taken = 0;
  std::size_t lastElastic = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].elastic) continue;
    lastElastic = i;
    const long long above = widths[i] - columns[i].least;
    const long long share = cut * above / spare;
    widths[i] -= static_cast<int>(share);
    taken += share;
  }
  // What the rounding left, from the last elastic columns that still can give.
  for (std::size_t i = lastElastic + 1; i-- > 0 && taken < cut;) {
    if (!columns[i].elastic) continue;
    const long long can = std::min<long long>(widths[i] - columns[i].least, cut - taken);
    widths[i] -= static_cast<int>(can);
    taken += can;
  }
  return widths;
}

}  // namespace paytrans
