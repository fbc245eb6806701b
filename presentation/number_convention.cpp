/*
 * Writes amounts and dates in the user's convention. An amount is parsed to a Decimal, written
 * with a point as fixed text, then taken apart and rebuilt with the convention's separators. Dates
 * come in as DD.MM.YYYY and are checked against the calendar before they are reordered. Text that
 * does not parse is returned unchanged, so nothing the user should see is lost.
 */
#include "presentation/number_convention.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/decimal.h"

namespace paytrans {

namespace {

constexpr int kLeastAmountDecimals = 2;
// Two bytes in UTF-8, which is why a group separator is a string and not a char.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

// `digits` with `separator` between groups of three, counted from the right.
std::string Grouped(const std::string& digits, const std::string& separator) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: "1234567" gets a separator before the 2 and the 5. The test
    // for i > 0 keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

// `number` with `decimals` digits after the point, or as many as it has
// when it has more: "-1234567.89".
std::string FixedAmount(const Decimal& number) {
  // Never below the number's own scale, so no digit is rounded away: 5 becomes 5.00 and 1.234
  // keeps its three decimals. If scaling gives no value, the number is written with the scale it
  // has.
  const int decimals = std::max(number.scale, kLeastAmountDecimals);
  const std::optional<std::int64_t> units = ScaledUnits(number, decimals, HalfRounding::kAwayFromZero);
  return units ? FixedText(*units, decimals) : FixedText(number.units, number.scale);
}

bool AreDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs digits only, checked by the caller; at most four come here, so the int cannot overflow.
int NumberOf(std::string_view digits) {
  int number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  return number;
}

}  // namespace

NumberConvention RussianNumbers() { return {',', kNoBreakSpace, ';', DateOrder::kDayMonthYear}; }

NumberConvention EnglishNumbers() { return {'.', ",", ',', DateOrder::kYearMonthDay}; }

std::string AmountText(std::string_view amount, const NumberConvention& numbers, DigitGrouping grouping) {
  const std::optional<Decimal> number = ParseDecimal(amount);
  if (!number) return std::string(amount);
  std::string fixed = FixedAmount(*number);
  const bool negative = fixed.front() == '-';
  // The sign must go before grouping, which would count it as a digit and turn "-123456" into
  // "-,123,456".
  if (negative) fixed.erase(0, 1);
  const std::size_t point = fixed.find('.');
  const std::string whole = fixed.substr(0, point);
  std::string text = negative ? "-" : "";
  text += grouping == DigitGrouping::kGrouped ? Grouped(whole, numbers.groupSeparator) : whole;
  if (point != std::string::npos) text += numbers.decimalSeparator + fixed.substr(point + 1);
  return text;
}

std::optional<CalendarDay> ParseDayMonthYear(std::string_view date) {
  // Fixed positions make the substr calls below valid and refuse short forms such as "1.2.2024".
  if (date.size() != 10 || date[2] != '.' || date[5] != '.') return std::nullopt;
  const std::string_view day = date.substr(0, 2), month = date.substr(3, 2), year = date.substr(6, 4);
  if (!AreDigits(day) || !AreDigits(month) || !AreDigits(year)) return std::nullopt;
  const CalendarDay parsed{NumberOf(year), NumberOf(month), NumberOf(day)};
  const std::chrono::year_month_day calendar{std::chrono::year(parsed.year),
                                             std::chrono::month(static_cast<unsigned>(parsed.month)),
                                             std::chrono::day(static_cast<unsigned>(parsed.day))};
  // The calendar refuses 29.02.2023 but takes 29.02.2024. It also accepts year 0, hence the
  // separate test.
  if (!calendar.ok() || parsed.year == 0) return std::nullopt;
  return parsed;
}

std::string DateText(std::string_view date, const NumberConvention& numbers) {
  const std::optional<CalendarDay> day = ParseDayMonthYear(date);
  if (!day || numbers.dates == DateOrder::kDayMonthYear) return std::string(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day->year, day->month, day->day);
  return text;
}

}  // namespace paytrans
