/*
 * Pins down how numbers and timestamps pass through regional settings: integers are parsed with
 * the region's decimal sign, and a creation time is formatted as text and read back as days since
 * 30 December 1899, so the formats decide what survives.
 */
#include "import/regional_settings.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/value.h"
#include "import/creation_time.h"
#include "tests/support/failure_of.h"
#include "tests/support/moment.h"

namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::Moment;

TEST(RegionalSettingsTest, IntegersAsTheRegionReadsThem) {
  RegionalSettings comma;
  comma.decimalPoint = ',';
  struct Case {
    Value value;
    long long expected;
  } cases[] = {{Value("3"), 3}, {Value(" 12 "), 12}, {Value("-1"), -1}, {Value("2,6"), 3}, {Value(4.0), 4}};
  for (const auto& c : cases) EXPECT_EQ(ReadRegionalInteger(c.value, comma), c.expected) << c.value.ToText();
  // With a comma region "2.5" is an error, not 2 or 3, and empty text and null fail instead of
  // becoming 0.
  for (const Value& bad : {Value("abc"), Value("2.5"), Value(""), Value::Null()})
    EXPECT_EQ(FailureOf([&] { ReadRegionalInteger(bad, comma); }), "Invalid variant type conversion") << bad.ToText();
}

TEST(RegionalSettingsTest, CreationTimeGoesThroughTheRegionalText) {
  const std::tm moment = Moment(2026, 12, 15, 10, 20, 30);
  RegionalSettings russian;  // dd.mm.yyyy hh:mm:ss
  EXPECT_DOUBLE_EQ(CreationTime(moment, russian), 46371 + (10 * 3600 + 20 * 60 + 30) / 86400.0);

  // The format drops the 30 seconds before the text is read back, leaving 37200 / 86400 of a day.
  RegionalSettings noSeconds;
  noSeconds.longTimeFormat = "%H:%M";
  EXPECT_DOUBLE_EQ(CreationTime(moment, noSeconds), 46371 + (10 * 3600 + 20 * 60) / 86400.0);

  RegionalSettings twoDigitYear;
  twoDigitYear.shortDateFormat = "%m/%d/%y";
  twoDigitYear.longTimeFormat = "%I:%M:%S %p";
  EXPECT_DOUBLE_EQ(CreationTime(moment, twoDigitYear), 46371 + (10 * 3600 + 20 * 60 + 30) / 86400.0);

  RegionalSettings unreadable;
  unreadable.shortDateFormat = "%Y";
  EXPECT_EQ(FailureOf([&] { CreationTime(moment, unreadable); }), "'2026 10:20:30' is not a valid date and time");
  EXPECT_EQ(DaysSince1899(1899, 12, 30), 0);
  // 2 days to 1 January, 31 for January and 28 for February, since 1900 is no leap year.
  EXPECT_EQ(DaysSince1899(1900, 3, 1), 61);
}

TEST(RegionalSettingsTest, CreationTimeNowHasNoMilliseconds) {
  const double now = CreationTimeNow(RegionalSettings{});
  const double seconds = now * 86400.0;
  // The tolerance absorbs double rounding yet stays below one millisecond.
  EXPECT_NEAR(seconds, std::round(seconds), 1e-4);
}

}  // namespace
}  // namespace paytrans
