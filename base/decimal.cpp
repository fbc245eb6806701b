/*
 * Parses, rescales and prints decimal numbers without floating point: 12.50 is held as 1250 units
 * with scale 2. Parsing and rescaling work on unsigned 128-bit magnitudes, check the range, and
 * only then narrow to 64 bits and put the sign back.
 */
#include "base/decimal.h"

#include <limits>

namespace paytrans {

namespace {

constexpr int kMostDecimals = 18;
constexpr std::int64_t kLargestDoubleUnits = 999'999'999'999'999;  // 15 digits

// Holds for exponents up to 19, the largest power of ten that fits in 64 unsigned bits.
constexpr std::uint64_t PowerOfTen(int exponent) {
  std::uint64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned __int128 units = 0;
  constexpr unsigned __int128 kLimit = std::numeric_limits<std::int64_t>::max();
  Decimal number;
  bool digits = false;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return std::nullopt;
    digits = true;
    units = units * 10 + static_cast<unsigned>(c - '0');
    // Checked after each digit, so a long text cannot overflow `units` and the casts below stay in
    // range.
    if (units > kLimit) return std::nullopt;
    // Zeros at the end count too: "12.50" gets scale 2, not 1.
    if (point && ++number.scale > kMostDecimals) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  number.units = negative ? -static_cast<std::int64_t>(units) : static_cast<std::int64_t>(units);
  return number;
}

bool HoldsMoreThanADouble(const Decimal& number) {
  return number.units > kLargestDoubleUnits || number.units < -kLargestDoubleUnits;
}

std::optional<std::int64_t> ScaledUnits(const Decimal& number, int decimals, HalfRounding halves) {
  if (decimals < 0 || decimals > kMostDecimals) return std::nullopt;
  const bool negative = number.units < 0;
  // Subtracting in unsigned arithmetic also works for the smallest 64-bit value, whose negation
  // has no signed 64-bit form.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(number.units) : static_cast<std::uint64_t>(number.units);
  unsigned __int128 scaled = 0;
  if (decimals >= number.scale) {
    scaled = static_cast<unsigned __int128>(magnitude) * PowerOfTen(decimals - number.scale);
  } else {
    const std::uint64_t divisor = PowerOfTen(number.scale - decimals);
    scaled = magnitude / divisor;
    const std::uint64_t rest = magnitude % divisor;
    const bool half = rest * 2 == divisor;
    // 12.5 to 0 decimals leaves `scaled` 12 and `rest` 5 of 10, an exact half: kAwayFromZero makes
    // it 13, kToEven keeps the even 12.
    if (rest * 2 > divisor || (half && (halves == HalfRounding::kAwayFromZero || (scaled & 1) != 0))) ++scaled;
  }
  constexpr unsigned __int128 kLargest = std::numeric_limits<std::int64_t>::max();
  // The negative side reaches one unit further: -2^63 fits, 2^63 does not.
  if (scaled > kLargest + (negative ? 1 : 0)) return std::nullopt;
  return negative ? static_cast<std::int64_t>(-static_cast<__int128>(scaled)) : static_cast<std::int64_t>(scaled);
}

std::string FixedText(std::int64_t units, int decimals) {
  const bool negative = units < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string digits = std::to_string(magnitude);
  if (decimals > 0) {
    // Pads so that a digit stands before the point: 5 with 2 decimals becomes "005", then "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  return negative ? "-" + digits : digits;
}

std::string DecimalText(const Decimal& number) {
  std::string text = FixedText(number.units, number.scale);
  // Without this test a whole number would lose its own zeros, 100 becoming 1. With a fraction,
  // "12.50" becomes "12.5", and "12.00" becomes "12." and then "12".
  if (number.scale > 0) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

}  // namespace paytrans
