#pragma once

#include <string>

namespace paytrans {

// `text` (UTF-8) as a JSON string literal, quotes included: '"', '\' and the
// control characters escaped, each byte that does not begin a whole UTF-8
// sequence replaced by U+FFFD, everything else as it is; so the literal is
// always valid UTF-8.
std::string JsonString(const std::string& text);

}  // namespace paytrans
