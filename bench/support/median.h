#pragma once

#include <vector>

namespace paytrans::bench {

// The middle value of `values` (the mean of the two middle ones for an even
// count); 0 for none.
double Median(std::vector<double> values);

}  // namespace paytrans::bench
