#include "run_record/json_text.h"

#include <cstdio>

#include "base/utf8.h"

namespace paytrans {

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      // A byte that does not begin a whole UTF-8 sequence (text from a
      // system that spoke its own code page) becomes U+FFFD, so that every
      // line stays valid UTF-8 and so JSON.
      const std::size_t from = at;
      if (NextCodePoint(text, at))
        json.append(text, from, at - from);
      else
        json += "\xEF\xBF\xBD", ++at;
      continue;
    }
    ++at;
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          json += escaped;
        } else {
          json += static_cast<char>(c);
        }
    }
  }
  return json + "\"";
}

}  // namespace paytrans
