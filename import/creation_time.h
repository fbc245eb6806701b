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

// Days since 30 December 1899 of a calendar day (proleptic Gregorian).
long DaysSince1899(int year, unsigned month, unsigned day);

}  // namespace paytrans
