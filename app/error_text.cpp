#include "app/error_text.h"

#include <cstddef>

namespace paytrans {

namespace {

// The code point that ends `text`. A UTF-8 sequence is one lead byte followed
// by continuation bytes 10xxxxxx; a stray continuation byte with no lead counts
// as itself, so malformed text still gives a stable answer.
char32_t LastCodePoint(const std::string& text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  std::size_t length = text.size() - start;
  if (lead < 0x80 || length == 1) return lead;
  const int leadBits = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 4 : lead >= 0xC0 ? 5 : 6;
  char32_t code = lead & ((1u << leadBits) - 1);
  for (std::size_t i = start + 1; i < text.size(); ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return code;
}

}  // namespace

std::string ErrorText(const std::string& message) {
  if (message.empty() || LastCodePoint(message) <= U'.') return message;
  return message + ".";
}

}  // namespace paytrans
