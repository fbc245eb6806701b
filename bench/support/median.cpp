/*
 * Finds a median by sorting its own copy of the values, leaving the caller's order alone.
 */
#include "bench/support/median.h"

#include <algorithm>

namespace paytrans::bench {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 1, 2, 3, 8 middle is 2, and the result is (2 + 3) / 2 = 2.5.
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace paytrans::bench
