#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace paytrans {

// Reads `text` as the strftime `pattern` writes a date and a time, as
// strptime does, without the system's strptime (which Windows lacks). Knows
// the conversions that regional date and time formats use: %d %e %m %y %Y
// %H %I %M %S %p %b %B %h %a %A, the shorthands %D %R %T %r, %n %t %% and the
// E and O modifiers; a blank in the pattern takes any blanks (none too), and
// numbers may have blanks before them. Names (%b, %a, %p) are those strftime
// writes in the C library's current locale, in any case. Fields the pattern
// does not name stay 0. Nothing when the text does not fit the pattern, is
// not all read, or the pattern has a conversion not listed.
std::optional<std::tm> ReadWithPattern(std::string_view text, std::string_view pattern);

}  // namespace paytrans
