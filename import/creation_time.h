#pragma once

#include <ctime>

#include "import/regional_settings.h"

namespace paytrans {

// The creation time stored in every appended target row: the local time
// `now`, written as text in the regional short date and long time formats
// ("<date> <time>") and read back with the same formats, as days since
// 30 December 1899 with the time of day as the fraction. So it has no
// fraction of a second, and no seconds where the time format shows none.
// A text that does not read back throws Failure
// "'<text>' is not a valid date and time".
double CreationTime(const std::tm& now, const RegionalSettings& regional);

// The same for the machine's local time at this moment.
double CreationTimeNow(const RegionalSettings& regional);

// CreationTimeNow for many rows in a row: the text is written and read back
// once a second, not once a row. Keeps a reference to `regional`.
class CreationClock {
 public:
  explicit CreationClock(const RegionalSettings& regional) : regional_(regional) {}
  double Now();

 private:
  const RegionalSettings& regional_;
  std::time_t second_ = -1;
  double creationTime_ = 0;
};

// Days since 30 December 1899 of a calendar day (proleptic Gregorian).
long DaysSince1899(int year, unsigned month, unsigned day);

}  // namespace paytrans
