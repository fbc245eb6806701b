#include "firebird/fb_date_time.h"

#include <cmath>

namespace paytrans {

namespace {

// 30 December 1899 counted from the engine's day zero, 17 November 1858.
constexpr std::int32_t kDay1899 = 15018;
// 1 January 0001 and 31 December 9999 in days since 30 December 1899, the
// range the engine accepts.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

}  // namespace

std::optional<FbDateTime> FbDateTimeFromDays(double days) {
  if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1) return std::nullopt;
  const double whole = std::trunc(days);
  // Exact: the difference of two nearby doubles needs no rounding.
  const double fraction = std::fabs(days - whole);
  auto units = static_cast<std::int64_t>(std::rint(fraction * kFbTimeUnitsPerDay));
  auto date = kDay1899 + static_cast<std::int32_t>(whole);
  if (units >= kFbTimeUnitsPerDay) {
    units -= kFbTimeUnitsPerDay;
    ++date;
  }
  if (date > kDay1899 + static_cast<std::int32_t>(kLastDay)) return std::nullopt;
  return FbDateTime{date, static_cast<std::uint32_t>(units)};
}

double DaysFromFbDateTime(FbDateTime moment) {
  const double whole = moment.date - kDay1899;
  const double fraction = static_cast<double>(moment.time) / kFbTimeUnitsPerDay;
  return whole < 0 ? whole - fraction : whole + fraction;
}

}  // namespace paytrans
