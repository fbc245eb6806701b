/*
 * Turns a moment into days since 30 December 1899, with the time of day as the fraction. The
 * moment is written as text in the regional formats and read back, so the number rests on what
 * that text shows. CreationClock repeats this work only when the second changes.
 */
#include "import/creation_time.h"

#include <string>

#include "base/failure.h"
#include "import/date_time_pattern.h"
#include "platform/local_time.h"

namespace paytrans {

namespace {

constexpr const char* kNotADate = PAYTRANS_TEXT("'%1' is not a valid date and time");

// Days since 1 January 1970 of a civil date (Howard Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last.
  y -= m <= 2;
  // Division truncates towards zero; the shift by 399 rounds negative years down, so -1 falls in
  // era -1.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The pattern is the regional settings' date and time formats, known only at
// run time; strftime takes no further arguments that it could mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string Format(const std::tm& moment, const std::string& pattern) {
  char buffer[256];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &moment);
  return std::string(buffer, length);
}
#pragma GCC diagnostic pop

}  // namespace

long DaysSince1899(int year, unsigned month, unsigned day) {
  // 1 January 1900 gives 2.
  return DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
}

double CreationTime(const std::tm& now, const RegionalSettings& regional) {
  const std::string pattern = regional.shortDateFormat + " " + regional.longTimeFormat;
  const std::string text = Format(now, pattern);
  const std::optional<std::tm> moment = ReadWithPattern(text, pattern);
  // Tested before the casts to unsigned below, where a negative month would wrap.
  if (!moment || moment->tm_mon < 0 || moment->tm_mon > 11 || moment->tm_mday < 1)
    throw Failure(Message::Of(kNotADate, text));
  const std::tm& read = *moment;
  const long days =
      DaysSince1899(read.tm_year + 1900, static_cast<unsigned>(read.tm_mon + 1), static_cast<unsigned>(read.tm_mday));
  const int seconds = read.tm_hour * 3600 + read.tm_min * 60 + read.tm_sec;
  // 18:00 is 64800 seconds and adds 0.75.
  return static_cast<double>(days) + seconds / 86400.0;
}

namespace {

double CreationTimeAt(std::time_t now, const RegionalSettings& regional) {
  return CreationTime(LocalTime(now), regional);
}

}  // namespace

double CreationTimeNow(const RegionalSettings& regional) { return CreationTimeAt(std::time(nullptr), regional); }

double CreationClock::Now() {
  const std::time_t now = std::time(nullptr);
  if (now != second_) {
    creationTime_ = CreationTimeAt(now, regional_);
    // Set after the conversion, so if that throws, the next call tries again.
    second_ = now;
  }
  return creationTime_;
}

}  // namespace paytrans
