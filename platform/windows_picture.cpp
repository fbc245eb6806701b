#include "platform/windows_picture.h"

#include <cstddef>

namespace paytrans {

namespace {

// The strftime conversion for a run of `count` letters `letter`; empty for
// a letter that is no picture letter.
std::string Conversion(char letter, std::size_t count) {
  switch (letter) {
    case 'd':
      return count <= 2 ? "%d" : count == 3 ? "%a" : "%A";
    case 'M':
      return count <= 2 ? "%m" : count == 3 ? "%b" : "%B";
    case 'y':
      return count <= 2 ? "%y" : "%Y";
    case 'H':
      return "%H";
    case 'h':
      return "%I";
    case 'm':
      return "%M";
    case 's':
      return "%S";
    case 't':
      return "%p";
    case 'g':
      return "";  // the era: none in the Gregorian calendar's strftime
    default:
      return std::string(count, letter);
  }
}

}  // namespace

std::string StrftimeFromWindowsPicture(const std::string& picture) {
  std::string pattern;
  for (std::size_t i = 0; i < picture.size();) {
    const char letter = picture[i];
    if (letter == '\'') {
      const std::size_t close = picture.find('\'', i + 1);
      const std::size_t end = close == std::string::npos ? picture.size() : close;
      for (char c : picture.substr(i + 1, end - i - 1)) pattern += c == '%' ? std::string("%%") : std::string(1, c);
      i = end + 1;
      continue;
    }
    std::size_t count = 1;
    while (i + count < picture.size() && picture[i + count] == letter) ++count;
    pattern += letter == '%' ? std::string(count * 2, '%') : Conversion(letter, count);
    i += count;
  }
  return pattern;
}

}  // namespace paytrans
