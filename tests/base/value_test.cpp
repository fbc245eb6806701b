/*
 * Checks how a Value converts between number and text, and that a failed conversion throws Failure
 * instead of giving zero.
 */
#include "base/value.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace paytrans {
namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Texts may have spaces around the
// number and are rounded too.
TEST(ValueTest, ToIntegerRoundsFloatsAndReadsTexts) {
  struct Case {
    Value value;
    std::int64_t expected;
  } cases[] = {{Value(2.4), 2},   {Value(2.6), 3},      {Value(2.5), 2},   {Value(3.5), 4},
               {Value(-1.6), -2}, {Value("  42 "), 42}, {Value("7.6"), 8}, {Value(std::int64_t{70000}), 70000}};
  for (const auto& c : cases) EXPECT_EQ(c.value.ToInteger(), c.expected) << c.value.ToText();
}

TEST(ValueTest, NullAndNonNumbersDoNotConvert) {
  for (const Value& v : {Value::Null(), Value(""), Value("abc"), Value("1,5")}) {
    try {
      v.ToInteger();
      // FAIL records the failure and returns from the test, so the catch below cannot swallow it.
      FAIL() << "converted " << v.ToText();
    } catch (const Failure& f) {
      EXPECT_STREQ(f.what(), kInvalidVariantConversion);
    }
    EXPECT_THROW(v.ToFloat(), Failure);
  }
}

TEST(ValueTest, TextFormOfNumbers) {
  EXPECT_EQ(Value(901.0).ToText(), "901");
  EXPECT_EQ(Value(-12.5).ToText(), "-12.5");
  EXPECT_EQ(Value(std::int64_t{-3}).ToText(), "-3");
  EXPECT_EQ(Value::Null().ToText(), "");
}

// The separator replaces the point instead of adding to it: with a comma, "1.5" is not a number.
TEST(ValueTest, ParseNumberWithRegionalSeparator) {
  EXPECT_EQ(ParseNumber("1,5", ','), 1.5);
  EXPECT_EQ(ParseNumber("1.5", ','), std::nullopt);
  EXPECT_EQ(ParseNumber(" 3 "), 3.0);
}

}  // namespace
}  // namespace paytrans
