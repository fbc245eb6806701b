#pragma once

// Texts of the reference tables as the engine compares them, shared by the
// lookups that must agree with it.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/value.h"

namespace paytrans {

// An INN or an account number is compared by its first this many characters.
inline constexpr std::size_t kOrganizationTextLength = 20;

// The engine compares texts as if the shorter were padded with blanks, so
// trailing blanks never decide an equality.
std::string_view WithoutTrailingBlanks(std::string_view text);

// A column's value as the engine sees it in a comparison with a text:
// numbers in their decimal digits.
std::string EngineText(const Value& value);

}  // namespace paytrans
