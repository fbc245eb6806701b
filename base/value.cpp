/*
 * Converts a Value to a number or a text by testing which kind it holds. Texts are read with
 * std::from_chars, which ignores the process locale; ToInteger and ToFloat both rely on
 * ParseNumber for them. A value that no branch can convert reaches the throw at the end of the
 * function.
 */
#include "base/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/failure.h"
#include "base/text.h"

namespace paytrans {

namespace {

// The blanks a number may have around it.
constexpr std::string_view kNumberBlanks = " \t";

std::int64_t RoundToInteger(double v) {
  // The bound lies just inside the 64-bit range of about 9.22e18, because casting a double outside
  // that range is undefined. NaN would pass both comparisons, hence isfinite. In the default
  // rounding mode rint takes 2.5 to 2 and 3.5 to 4.
  if (!std::isfinite(v) || v >= 9.2e18 || v <= -9.2e18) throw InvalidVariantConversion();
  return static_cast<std::int64_t>(std::rint(v));
}

}  // namespace

std::optional<double> ParseNumber(const std::string& text, char decimalPoint) {
  std::string s(Trim(text, kNumberBlanks));
  if (s.empty()) return std::nullopt;
  if (decimalPoint != '.') {
    // With ',' as the separator "1,5" is read as 1.5, while "1.5" is refused instead of being
    // taken for the same number.
    if (s.find('.') != std::string::npos) return std::nullopt;
    for (char& c : s)
      if (c == decimalPoint) c = '.';
  }
  // std::from_chars accepts a leading '-' but not a '+'.
  if (s.front() == '+') s.erase(0, 1);
  double out = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  // The whole text must be used up, so "12abc" is refused. from_chars also reads "inf" and "nan",
  // which isfinite turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::int64_t Value::ToInteger() const {
  if (IsInteger()) return Integer();
  if (IsFloat()) return RoundToInteger(Float());
  if (IsDecimal()) {
    if (const auto whole = ScaledUnits(DecimalNumber(), 0, HalfRounding::kToEven)) return *whole;
  }
  if (IsText()) {
    const std::string s(Trim(Text(), kNumberBlanks));
    std::int64_t whole = 0;
    // Whole numbers are tried first because a double is exact only up to 2^53: 9007199254740993
    // would lose its last digit. "2.5" stops at the point, fails the end check and goes through
    // ParseNumber to 2.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return whole;
    if (auto number = ParseNumber(s)) return RoundToInteger(*number);
  }
  throw InvalidVariantConversion();
}

double Value::ToFloat() const {
  if (IsInteger()) return static_cast<double>(Integer());
  if (IsFloat()) return Float();
  if (IsDecimal()) return *ParseNumber(DecimalText(DecimalNumber()));
  if (IsText())
    if (auto number = ParseNumber(Text())) return *number;
  throw InvalidVariantConversion();
}

std::string Value::ToText() const {
  if (IsNull()) return {};
  if (IsText()) return Text();
  if (IsInteger()) return std::to_string(Integer());
  if (IsDecimal()) return DecimalText(DecimalNumber());
  char buffer[64];
  const double v = Float();
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace paytrans
