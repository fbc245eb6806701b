#pragma once

#include <cstdint>
#include <optional>

namespace paytrans {

// A moment as the engine stores it: days since 17 November 1858 and the time
// of day in units of 1/10000 second.
struct FbDateTime {
  std::int32_t date = 0;
  std::uint32_t time = 0;
  bool operator==(const FbDateTime&) const = default;
};

// The engine's time units in one day.
inline constexpr std::uint32_t kFbTimeUnitsPerDay = 864'000'000;

// Converts a date-time number (days since 30 December 1899, the fraction being
// the time of day) into the engine's form, rounded to the nearest unit, halves
// to even. The fraction of a negative number is still the time of day after
// midnight of the day the whole part names: -1.25 is 29 December 1899, 06:00.
// nullopt for a number that is not finite or lies outside years 1 to 9999.
std::optional<FbDateTime> FbDateTimeFromDays(double days);

// The inverse: days since 30 December 1899 for a date and a time of day, the
// fraction being the time of day; before that day the number is negative and
// the fraction is subtracted.
double DaysFromFbDateTime(FbDateTime moment);

}  // namespace paytrans
