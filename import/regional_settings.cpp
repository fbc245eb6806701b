#include "import/regional_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>

#include "base/failure.h"
#include "base/text.h"
#include "base/value.h"

namespace paytrans {

RegionalSettings RegionalSettings::FromEnvironment() {
  RegionalSettings settings;
  locale_t user = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return settings;
  const std::string date = nl_langinfo_l(D_FMT, user);
  const std::string time = nl_langinfo_l(T_FMT, user);
  const std::string radix = nl_langinfo_l(RADIXCHAR, user);
  if (!date.empty()) settings.shortDateFormat = date;
  if (!time.empty()) settings.longTimeFormat = time;
  if (radix.size() == 1) settings.decimalPoint = radix[0];
  freelocale(user);
  return settings;
}

long long ReadRegionalInteger(const Value& value, const RegionalSettings& regional) {
  if (!value.IsText()) return value.ToInteger();
  const std::string& text = value.Text();
  const std::string_view trimmed = Trim(text, " ");
  if (!trimmed.empty()) {
    const char* begin = trimmed.data();
    const char* end = trimmed.data() + trimmed.size();
    long long whole = 0;
    const auto [stop, error] = std::from_chars(begin + (*begin == '+' && end - begin > 1), end, whole);
    if (error == std::errc() && stop == end) return whole;
  }
  if (const auto number = ParseNumber(text, regional.decimalPoint)) return Value(*number).ToInteger();
  throw InvalidVariantConversion();
}

}  // namespace paytrans
