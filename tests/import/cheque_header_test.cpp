#include "import/cheque_header.h"

#include <gtest/gtest.h>

#include "tests/support/failure_of.h"

namespace paytrans {
namespace {

using test_support::FailureOf;

// Validation and transfer both split the headers with this test, so a
// fractional PROGINDEX cannot be a cheque to one and a payment order to the
// other.
TEST(ChequeHeaderTest, ProgIndexReadAsAWholeNumber) {
  struct Case {
    Value progIndex;
    bool cheque;
  } cases[] = {
      {Value(std::int64_t{64}), true},
      {Value(64.0), true},
      {Value(63.6), true},
      {Value(64.4), true},
      {Value(63.5), true},
      {Value(64.5), true},
      {Value(65.5), false},
      {Value(62.5), false},
      {Value(std::int64_t{63}), false},
      {Value(std::int64_t{-64}), false},
      {Value::Null(), false},
      {Value("64"), true},
      {Value(" 64 "), true},
      {Value(std::int64_t{64 + 65536}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsChequeHeader(c.progIndex), c.cheque) << c.progIndex.ToText();
  EXPECT_EQ(FailureOf([] { IsChequeHeader(Value("шестьдесят четыре")); }), "Invalid variant type conversion");
}

}  // namespace
}  // namespace paytrans
