/*
 * Breaks a moment down into local time and gives its offset from UTC.
 */
#include "platform/local_time.h"

namespace paytrans {

std::tm LocalTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

// tm_gmtoff counts seconds east of UTC: 10800 gives 180, -12600 gives -210.
int UtcOffsetMinutes(std::time_t moment) { return static_cast<int>(LocalTime(moment).tm_gmtoff / 60); }

}  // namespace paytrans
