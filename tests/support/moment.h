#pragma once

#include <ctime>

namespace paytrans::test_support {

// A calendar moment as std::tm holds it, from its ordinary numbers (month
// 1 to 12).
inline std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  return moment;
}

}  // namespace paytrans::test_support
