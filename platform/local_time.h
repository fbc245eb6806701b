#pragma once

#include <ctime>

namespace paytrans {

// The local time of `moment` in the user's time zone (localtime_r, or
// localtime_s on Windows).
std::tm LocalTime(std::time_t moment);

// How far the user's local time is ahead of UTC at `moment`, in minutes
// (negative west of Greenwich), as a number whatever the system's C library
// makes of %z.
int UtcOffsetMinutes(std::time_t moment);

}  // namespace paytrans
