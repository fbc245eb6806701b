/*
 * Trims texts and folds the case of ASCII letters. The trimming functions return views into the
 * caller's characters, so a result lives only as long as the text behind it. The whole-text case
 * functions return new strings, and they and the comparison go byte by byte through the
 * single-character functions.
 */
#include "base/text.h"

#include <algorithm>

namespace paytrans {

std::string_view TrimRight(std::string_view text, std::string_view drop) {
  const auto last = text.find_last_not_of(drop);
  // npos means that the text is empty or holds only dropped characters. With "ab  " and a blank to
  // drop, last is 1 and two characters stay.
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view Trim(std::string_view text, std::string_view drop) {
  text = TrimRight(text, drop);
  const auto first = text.find_first_not_of(drop);
  return text.substr(first == std::string_view::npos ? text.size() : first);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Given both ends, std::equal also compares the lengths, so "ab" does not equal "abc".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace paytrans
