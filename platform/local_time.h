#pragma once

#include <ctime>

namespace paytrans {

// The local time of `moment` in the user's time zone (localtime_r, or
// localtime_s on Windows).
std::tm LocalTime(std::time_t moment);

}  // namespace paytrans
