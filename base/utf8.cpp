/*
 * Encodes and decodes UTF-8 with shifts and masks. NextCodePoint is the strict decoder, and IsUtf8
 * runs it from sequence to sequence until the end or the first failure. Utf8Length and Utf8Prefix
 * do not decode: they only look for bytes that start a character. LastCodePoint works from the end
 * of the text and gives an answer for malformed text too.
 */
#include "base/utf8.h"

#include <algorithm>

namespace paytrans {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits go into the lead byte, then two groups of 6 bits
    // follow.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return std::nullopt;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 82 AC
  // starts as 0x2, grows to 0x82 and ends as 0x20AC.
  char32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (at + k >= text.size()) return std::nullopt;
    const char c = text[at + k];
    if (!IsContinuation(c)) return std::nullopt;
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(c) & 0x3F);
  }
  // The position moves only here, once every byte has been checked, so that the early returns
  // leave it untouched.
  at += extra + 1;
  return codePoint;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (!NextCodePoint(text, at)) return false;
  return true;
}

std::size_t Utf8Length(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::string Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(text[i])) {
      // Cuts where the next character starts, not after the last lead byte, so the continuation
      // bytes of the last character are kept. For C3 A9 61 and one character the cut is at i = 2.
      if (seen == characters) return std::string(text.substr(0, i));
      ++seen;
    }
  }
  return std::string(text);
}

char32_t LastCodePoint(std::string_view text) {
  // On an empty text this subtraction would wrap around, so the caller must make sure there is at
  // least one byte.
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && IsContinuation(text[start])) --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  const std::size_t length = text.size() - start;
  if (lead < 0x80 || length == 1) return lead;
  const int leadBits = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 4 : lead >= 0xC0 ? 5 : 6;
  char32_t codePoint = lead & ((1u << leadBits) - 1);
  for (std::size_t i = start + 1; i < text.size(); ++i)
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return codePoint;
}

}  // namespace paytrans
