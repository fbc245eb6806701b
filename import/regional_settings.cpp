/*
 * Lays the user's date, time and number formats over the defaults, and reads whole numbers using
 * the resulting decimal separator.
 */
#include "import/regional_settings.h"

#include <charconv>

#include "base/failure.h"
#include "base/text.h"
#include "base/value.h"
#include "platform/regional_formats.h"

namespace paytrans {

// An empty pattern, or a separator not exactly one char long, keeps that field's default without
// affecting the others.
RegionalSettings RegionalSettings::FromEnvironment() {
  RegionalSettings settings;
  const std::optional<RegionalFormats> user = UserRegionalFormats();
  if (!user) return settings;
  if (!user->shortDate.empty()) settings.shortDateFormat = user->shortDate;
  if (!user->longTime.empty()) settings.longTimeFormat = user->longTime;
  if (user->decimalSeparator.size() == 1) settings.decimalPoint = user->decimalSeparator[0];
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
  // Reached when from_chars overflows or stops early: with a comma as separator, "2,5" stops at
  // the comma, parses here as 2.5 and rounds to 2.
  if (const auto number = ParseNumber(text, regional.decimalPoint)) return Value(*number).ToInteger();
  throw InvalidVariantConversion();
}

}  // namespace paytrans
