/*
 * Reads the date, time and number formats from a locale object of its own, built from the
 * environment.
 */
#include "platform/regional_formats.h"

#include <langinfo.h>
#include <locale.h>

namespace paytrans {

std::optional<RegionalFormats> UserRegionalFormats() {
  locale_t user = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return std::nullopt;
  // The texts belong to `user`, so they are copied into strings before it is freed.
  RegionalFormats formats{nl_langinfo_l(D_FMT, user), nl_langinfo_l(T_FMT, user), nl_langinfo_l(RADIXCHAR, user)};
  freelocale(user);
  return formats;
}

}  // namespace paytrans
