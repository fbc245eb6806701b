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

// Converts a desktop date-time number (days since 30 December 1899, the time
// of day as the fraction) into the engine's form, rounded to the nearest unit.
// As the desktop convention has it, the fraction of a negative number is still
// the time of day after midnight of the day the whole part names: -1.25 is
// 29 December 1899, 06:00. nullopt for a number that is not finite or lies
// outside years 1 to 9999.
std::optional<FbDateTime> FbDateTimeFromDays(double days);

// The inverse: the desktop date-time number for a date and a time of day.
double DaysFromFbDateTime(FbDateTime moment);

}  // namespace paytrans
