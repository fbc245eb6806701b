#pragma once

#include <string>

namespace paytrans {

// The user's regional formats that the run depends on: how a date and a
// time are written (strftime/strptime patterns of the short date and the long
// time) and the decimal separator of numbers.
struct RegionalSettings {
  std::string shortDateFormat = "%d.%m.%Y";
  std::string longTimeFormat = "%H:%M:%S";
  char decimalPoint = '.';

  // The settings of the user's locale (see UserRegionalFormats: on POSIX
  // LC_TIME and LC_NUMERIC from the environment), without changing the
  // process's own locale; the defaults above where it tells none.
  static RegionalSettings FromEnvironment();
};

class Value;

// A value read as a whole number under the user's regional settings: numbers
// are rounded to the nearest whole number, halves to even; a text, spaces
// around it allowed, must be a whole number or a number with the regional
// decimal separator. Null or any other text throws Failure ("Invalid variant
// type conversion").
long long ReadRegionalInteger(const Value& value, const RegionalSettings& regional);

}  // namespace paytrans
