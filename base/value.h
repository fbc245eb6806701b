#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/decimal.h"

namespace paytrans {

// One field value as the rest of the program sees it, whatever table it came
// from: empty (Null), a whole number, a floating-point number, a decimal
// number held exactly (an amount of more digits than a double holds) or a
// text.
// Texts are UTF-8; the exchange files and the target database each convert
// at their own boundary.
class Value {
 public:
  Value() = default;
  static Value Null() { return Value(); }
  Value(std::int64_t v) : v_(v) {}
  Value(int v) : v_(static_cast<std::int64_t>(v)) {}
  Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
  Value(double v) : v_(v) {}
  Value(Decimal v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsFloat() const { return std::holds_alternative<double>(v_); }
  bool IsDecimal() const { return std::holds_alternative<Decimal>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }

  // Raw access; only valid for the matching kind.
  std::int64_t Integer() const { return std::get<std::int64_t>(v_); }
  double Float() const { return std::get<double>(v_); }
  const Decimal& DecimalNumber() const { return std::get<Decimal>(v_); }
  const std::string& Text() const { return std::get<std::string>(v_); }

  // Conversions to a number. A float or a decimal goes to the nearest whole
  // number, halves to even; ToFloat gives the double nearest a decimal; a
  // text must read as a number (ParseNumber with "." as the decimal point),
  // and ToInteger takes a whole number in it exactly. Null, a text that
  // is not a number, or for ToInteger a number beyond +-9.2e18, throws
  // Failure(kInvalidVariantConversion).
  std::int64_t ToInteger() const;
  double ToFloat() const;

  // The value as text: empty for Null; numbers in plain decimal form with "."
  // as the decimal point and no exponent for whole floats.
  std::string ToText() const;

  bool operator==(const Value& other) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, Decimal, std::string> v_;
};

// Reads a whole text as a number, ignoring spaces and tabs around it; nullopt
// when it is not one. `decimalPoint` is the separator that the text uses.
std::optional<double> ParseNumber(const std::string& text, char decimalPoint = '.');

}  // namespace paytrans
