#include "import/date_time_pattern.h"

#include <string>

#include <gtest/gtest.h>

#include "import/creation_time.h"
#include "import/regional_settings.h"
#include "tests/support/moment.h"

namespace paytrans {
namespace {

using test_support::Moment;

// Texts as strftime writes them under the patterns of regional formats
// read back as the moment written, at the day's edges too (midnight and noon
// in a twelve-hour clock). Names are the C locale's.
TEST(DateTimePatternTest, TextsOfRegionalPatternsReadBack) {
  struct Case {
    const char* pattern;
    const char* text;
    std::tm moment;
  } cases[] = {
      {"%d.%m.%Y %H:%M:%S", "15.12.2026 22:20:30", Moment(2026, 12, 15, 22, 20, 30)},
      {"%m/%d/%y %I:%M:%S %p", "12/15/26 10:20:30 PM", Moment(2026, 12, 15, 22, 20, 30)},
      {"%m/%d/%y %I:%M:%S %p", "01/01/99 12:00:00 AM", Moment(1999, 1, 1, 0, 0, 0)},
      {"%m/%d/%y %I:%M:%S %p", "07/09/30 12:05:59 pm", Moment(2030, 7, 9, 12, 5, 59)},
      {"%Y-%m-%d %T", "2030-07-09 12:05:59", Moment(2030, 7, 9, 12, 5, 59)},
      {"%e %b %Y %R:%S", " 9 Jul 2030 12:05:59", Moment(2030, 7, 9, 12, 5, 59)},
      {"%D %r", "12/15/26 10:20:30 PM", Moment(2026, 12, 15, 22, 20, 30)},
      {"%d %B %EY %OH:%OM:%S", "01 January 1999 00:00:00", Moment(1999, 1, 1, 0, 0, 0)},
      {"%A %d.%m.%Y %H:%M:%S", "Tuesday 15.12.2026 10:20:30", Moment(2026, 12, 15, 10, 20, 30)},
      {"%d.%m.%y %H:%M", "1.2.68 7:08", Moment(2068, 2, 1, 7, 8, 0)},
  };
  for (const Case& c : cases) {
    const std::optional<std::tm> read = ReadWithPattern(c.text, c.pattern);
    ASSERT_TRUE(read) << c.pattern << " '" << c.text << "'";
    EXPECT_EQ(read->tm_year, c.moment.tm_year) << c.text;
    EXPECT_EQ(read->tm_mon, c.moment.tm_mon) << c.text;
    EXPECT_EQ(read->tm_mday, c.moment.tm_mday) << c.text;
    EXPECT_EQ(read->tm_hour, c.moment.tm_hour) << c.text;
    EXPECT_EQ(read->tm_min, c.moment.tm_min) << c.text;
    EXPECT_EQ(read->tm_sec, c.moment.tm_sec) << c.text;
  }
}

TEST(DateTimePatternTest, TextThatDoesNotFitIsRefused) {
  struct Case {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"15.12.2026 10:20:30 more", "%d.%m.%Y %H:%M:%S"},  // not all read
      {"15/12/2026", "%d.%m.%Y"},                         // another separator
      {"15.13.2026", "%d.%m.%Y"},                         // no 13th month
      {"32.12.2026", "%d.%m.%Y"},                         // no 32nd day
      {"10:61", "%H:%M"},                                 // no 61st minute
      {"349", "%j"},                                      // a conversion regional formats do not use
      {"", "%d"},                                         // no number
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadWithPattern(c.text, c.pattern)) << c.text << " / " << c.pattern;
  // Blanks in the pattern take any blanks, numbers any blanks before them.
  const auto spaced = ReadWithPattern(" 5.  1.2026", " %d.%m.%Y");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->tm_mday, 5);
  EXPECT_EQ(spaced->tm_mon, 0);
}

// The creation time goes through the text of the user's own formats, which
// must read back whatever the system's regional settings are.
TEST(DateTimePatternTest, TheUsersOwnFormatsReadBack) {
  const RegionalSettings user = RegionalSettings::FromEnvironment();
  EXPECT_DOUBLE_EQ(CreationTime(Moment(2026, 12, 15, 10, 20, 30), user), 46371 + (10 * 3600 + 20 * 60 + 30) / 86400.0)
      << user.shortDateFormat << " " << user.longTimeFormat;
}

}  // namespace
}  // namespace paytrans
