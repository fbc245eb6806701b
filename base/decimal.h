#pragma once

// Decimal numbers held exactly, as the exchange files write amounts: a whole
// number of units of 10^-scale. Pure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paytrans {

struct Decimal {
  std::int64_t units = 0;
  int scale = 0;  // digits after the point: 0 to 18

  bool operator==(const Decimal&) const = default;
};

// Reads a plain decimal text: an optional sign, digits, and a point with
// digits after it. nullopt for anything else (blanks, an exponent), for
// more than 18 digits after the point, and for a number beyond 64 bits of
// units.
std::optional<Decimal> ParseDecimal(std::string_view text);

// Whether a double cannot hold `number` to its last digit: more than 15
// significant digits.
bool HoldsMoreThanADouble(const Decimal& number);

// How a dropped half is rounded.
enum class HalfRounding {
  kAwayFromZero,  // as the engine rounds an amount into NUMERIC and DECIMAL
  kToEven,        // as a float is rounded into a whole number
};

// `number` in units of 10^-decimals (decimals 0 to 18), the digits dropped
// rounded as `halves` says; nullopt when that does not fit in 64 bits.
std::optional<std::int64_t> ScaledUnits(const Decimal& number, int decimals, HalfRounding halves);

// `units` of 10^-decimals as text with exactly `decimals` digits after the
// point: "-12.50" for (-1250, 2), "0.05" for (5, 2), "7" for (7, 0).
std::string FixedText(std::int64_t units, int decimals);

// `number` as its shortest text: no zeros at the end of the fraction, no
// point without a fraction.
std::string DecimalText(const Decimal& number);

}  // namespace paytrans
