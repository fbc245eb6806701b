#pragma once

#include <string>

namespace paytrans {

// `text` (UTF-8) as a JSON string literal, quotes included: '"', '\' and the
// control characters escaped, everything else as it is.
std::string JsonString(const std::string& text);

}  // namespace paytrans
