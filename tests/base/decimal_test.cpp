/*
 * Checks exact decimal numbers, kept as a 64-bit count of units and a scale, so {1250, 2} is
 * 12.50. The tests read texts into that form, rescale it with a chosen rounding and turn it back
 * into text or a Value.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include "base/value.h"

namespace paytrans {
namespace {

// A text that does not fit gives an empty optional, not a rounded number. 0.1234567890123456789
// has units that fit 64 bits; its 19 decimals are what is refused.
TEST(DecimalTest, ReadsPlainDecimalTextsExactly) {
  const struct {
    const char* text;
    std::optional<Decimal> read;
  } cases[] = {
      {"99999999999999.99", Decimal{9999999999999999, 2}},
      {"-0.05", Decimal{-5, 2}},
      {"+12.", Decimal{12, 0}},
      {".5", Decimal{5, 1}},
      {"9223372036854775807", Decimal{9223372036854775807, 0}},
      {"9223372036854775808", std::nullopt},
      {"0.1234567890123456789", std::nullopt},
      {"1e5", std::nullopt},
      {" 1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.read) << c.text;
}

// 0.125 at two decimals is 12.5 units: 13 away from zero, 12 to even. 1.249 at one decimal is
// 12.49 and gives 12, where rounding digit by digit would give 13. The last two cases overflow 64
// bits.
TEST(DecimalTest, ScalesWithTheRoundingAsked) {
  constexpr auto kAway = HalfRounding::kAwayFromZero;
  constexpr auto kEven = HalfRounding::kToEven;
  const struct {
    Decimal number;
    int decimals;
    HalfRounding halves;
    std::optional<std::int64_t> units;
  } cases[] = {
      {{9999999999999999, 2}, 2, kAway, 9999999999999999},
      {{12, 0}, 2, kAway, 1200},
      {{125, 3}, 2, kAway, 13},
      {{-125, 3}, 2, kAway, -13},
      {{125, 3}, 2, kEven, 12},
      {{135, 3}, 2, kEven, 14},
      {{1249, 3}, 1, kAway, 12},
      {{25, 1}, 0, kEven, 2},
      {{-35, 1}, 0, kEven, -4},
      {{922337203685477581, 1}, 2, kAway, std::nullopt},
      {{1, 0}, 19, kAway, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaledUnits(c.number, c.decimals, c.halves), c.units) << c.number.units << "e-" << c.number.scale;
}

TEST(DecimalTest, TextsAndValues) {
  EXPECT_EQ(FixedText(-1250, 2), "-12.50");
  EXPECT_EQ(FixedText(5, 2), "0.05");
  EXPECT_EQ(FixedText(7, 0), "7");
  EXPECT_EQ(DecimalText({-1250, 2}), "-12.5");
  EXPECT_EQ(DecimalText({-0, 2}), "0");
  EXPECT_EQ(DecimalText({100, 2}), "1");
  const Value amount(Decimal{9999999999999999, 2});
  EXPECT_EQ(amount.ToText(), "99999999999999.99");
  EXPECT_EQ(amount.ToInteger(), 100000000000000);
  EXPECT_DOUBLE_EQ(amount.ToFloat(), 99999999999999.99);
  // The digits of the units decide: 16 are more than a double is sure to keep, 15 are not.
  EXPECT_TRUE(HoldsMoreThanADouble({1000000000000000, 2}));
  EXPECT_FALSE(HoldsMoreThanADouble({-999999999999999, 2}));
}

}  // namespace
}  // namespace paytrans
