#pragma once

#include <string>

namespace paytrans::bench {

// One line describing where a benchmark ran, for its report: the number of
// processors, the CPU model and the load average at the time of the call,
// as in "2 processors, AMD EPYC, load average 1.45 5.68 6.14".
std::string MachineSummary();

}  // namespace paytrans::bench
