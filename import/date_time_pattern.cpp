/*
 * Reads a date and time by walking the pattern and the text together: each step takes matched
 * characters off the front of the text and stores its field in one Reading. The two pattern
 * readers call each other, since a shorthand such as %D is itself a pattern. Hours of a 12-hour
 * clock are settled only after the whole pattern is read.
 */
#include "import/date_time_pattern.h"

#include <cctype>
#include <string>

namespace paytrans {

namespace {

// The cast matters: isspace is undefined for a negative char, which a letter outside ASCII can be.
bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
}

// A number of at most `digits` digits within [low, high], blanks before it
// allowed.
bool ReadNumber(std::string_view& text, int digits, int low, int high, int& number) {
  SkipBlanks(text);
  int value = 0, read = 0;
  // The digit limit separates fields written without a separator: for %d%m, 0512 gives 5 and then
  // 12.
  while (read < digits && !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++read;
  }
  // On failure the digits are already taken off the text but the caller's number is unchanged;
  // callers give up then.
  if (read == 0 || value < low || value > high) return false;
  number = value;
  return true;
}

// `conversion` is one strftime conversion taken from a pattern known only at
// run time; strftime takes no further arguments that it could mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string Written(const char* conversion, const std::tm& moment) {
  char buffer[128];
  // strftime returns 0 when the result is empty or does not fit, which gives an empty string here.
  return std::string(buffer, std::strftime(buffer, sizeof buffer, conversion, &moment));
}
#pragma GCC diagnostic pop

bool StartsWithAnyCase(std::string_view text, const std::string& name) {
  // An empty name would match every text, so it counts as no match; a locale may have no %p names.
  if (name.empty() || text.size() < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// The moments that name a half of the day, a month, a day of the week.
void SetHalfDay(std::tm& moment, int index) { moment.tm_hour = index * 12; }
void SetMonth(std::tm& moment, int index) { moment.tm_mon = index; }
void SetWeekday(std::tm& moment, int index) { moment.tm_wday = index; }

// Which of `count` names, as strftime writes `conversion` for the moment
// `set` makes of each index, the text starts with (the longest that fits).
bool ReadName(std::string_view& text, const char* conversion, int count, void (*set)(std::tm&, int), int& index) {
  std::size_t best = 0;
  for (int i = 0; i < count; ++i) {
    std::tm moment{};
    set(moment, i);
    const std::string name = Written(conversion, moment);
    // Taking the longest match keeps a name that begins with another from being cut short. Without
    // a match, index and text stay as they were.
    if (name.size() > best && StartsWithAnyCase(text, name)) {
      best = name.size();
      index = i;
    }
  }
  text.remove_prefix(best);
  return best > 0;
}

// The half of the day is kept apart from the hour because %p may stand before or after %I.
struct Reading {
  std::tm moment{};
  bool twelveHour = false;
  bool afternoon = false;
};

bool ReadPattern(std::string_view& text, std::string_view pattern, Reading& reading);

bool ReadConversion(std::string_view& text, char conversion, Reading& reading) {
  std::tm& m = reading.moment;
  int number = 0;
  switch (conversion) {
    case 'd':
    case 'e':
      return ReadNumber(text, 2, 1, 31, m.tm_mday);
    case 'm':
      if (!ReadNumber(text, 2, 1, 12, number)) return false;
      m.tm_mon = number - 1;
      return true;
    case 'y':
      if (!ReadNumber(text, 2, 0, 99, number)) return false;
      // 68 becomes 168, the year 2068, and 69 stays 69, the year 1969, as tm_year counts from
      // 1900.
      m.tm_year = number < 69 ? number + 100 : number;  // 1969-2068
      return true;
    case 'Y':
      if (!ReadNumber(text, 4, 0, 9999, number)) return false;
      m.tm_year = number - 1900;
      return true;
    case 'H':
      // With a 24-hour hour, a PM mark read as well must not add 12.
      reading.twelveHour = false;
      return ReadNumber(text, 2, 0, 23, m.tm_hour);
    case 'I':
      if (!ReadNumber(text, 2, 1, 12, number)) return false;
      // 12 becomes 0, so 12 AM ends as hour 0 and 12 PM as 0 + 12 = 12.
      m.tm_hour = number % 12;
      reading.twelveHour = true;
      return true;
    case 'M':
      return ReadNumber(text, 2, 0, 59, m.tm_min);
    case 'S':
      return ReadNumber(text, 2, 0, 61, m.tm_sec);
    case 'p':
      SkipBlanks(text);
      if (!ReadName(text, "%p", 2, SetHalfDay, number)) return false;
      reading.afternoon = number == 1;
      return true;
    case 'b':
    case 'B':
    case 'h':
      SkipBlanks(text);
      // The full name goes first: the short one would take Jan from January and leave uary to fail
      // against the rest of the pattern.
      if (ReadName(text, "%B", 12, SetMonth, m.tm_mon)) return true;
      return ReadName(text, "%b", 12, SetMonth, m.tm_mon);
    case 'a':
    case 'A':
      SkipBlanks(text);
      if (ReadName(text, "%A", 7, SetWeekday, m.tm_wday)) return true;
      return ReadName(text, "%a", 7, SetWeekday, m.tm_wday);
    case 'D':
      return ReadPattern(text, "%m/%d/%y", reading);
    case 'R':
      return ReadPattern(text, "%H:%M", reading);
    case 'T':
      return ReadPattern(text, "%H:%M:%S", reading);
    case 'r':
      return ReadPattern(text, "%I:%M:%S %p", reading);
    case 'n':
    case 't':
      SkipBlanks(text);
      return true;
    case '%':
      if (text.empty() || text.front() != '%') return false;
      text.remove_prefix(1);
      return true;
    default:
      return false;
  }
}

bool ReadPattern(std::string_view& text, std::string_view pattern, Reading& reading) {
  while (!pattern.empty()) {
    const char c = pattern.front();
    pattern.remove_prefix(1);
    if (Blank(c)) {
      SkipBlanks(text);
    } else if (c != '%') {
      if (text.empty() || text.front() != c) return false;
      text.remove_prefix(1);
    } else {
      // The modifiers are skipped, so %Ey and %Oy read as %y.
      if (!pattern.empty() && (pattern.front() == 'E' || pattern.front() == 'O')) pattern.remove_prefix(1);
      if (pattern.empty()) return false;
      const char conversion = pattern.front();
      pattern.remove_prefix(1);
      if (!ReadConversion(text, conversion, reading)) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::tm> ReadWithPattern(std::string_view text, std::string_view pattern) {
  Reading reading;
  if (!ReadPattern(text, pattern, reading) || !text.empty()) return std::nullopt;
  // 03 PM gives 3 + 12 = 15.
  if (reading.twelveHour && reading.afternoon) reading.moment.tm_hour += 12;
  return reading.moment;
}

}  // namespace paytrans
