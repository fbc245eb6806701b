/*
 * Pins down the ID arithmetic that lets imported rows follow those already in a table. The highest
 * ID in use becomes an offset, which is added to header IDs and to the line values that refer to
 * them. Results must fit an unsigned 32-bit number, and a refusal names the file, field and row at
 * fault. The tests share only two constant places, so their order does not matter.
 */
#include "import/id_offsets.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "tests/support/failure_of.h"

namespace paytrans {
namespace {

TEST(IdOffsetsTest, OffsetFromHighestId) {
  struct Case {
    // No value at all and a null Value are separate inputs; both give offset 0, as does a negative
    // highest ID.
    std::optional<Value> highest;
    std::uint32_t expected;
  } cases[] = {
      {std::nullopt, 0}, {Value::Null(), 0},  {Value(std::int64_t{900}), 900},
      {Value(-5.0), 0},  {Value(899.6), 900}, {Value(std::int64_t{4294967295}), 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(OffsetFromHighestId("T", c.highest), c.expected) << c.expected;
  // Never cut to 32 bits, which would number the run's rows below those in use.
  for (const Value& beyond : {Value(std::int64_t{4294967296 + 7}), Value(4294967295.7), Value(1e30)})
    EXPECT_EQ(test_support::FailureOf([&] {
                // Only the failure text counts here. Searching backwards from position 0 matches
                // at the very start or not at all, so the ID printed after the prefix is not
                // compared.
                OffsetFromHighestId("T", beyond);
              }).rfind("T holds an ID above the 32 bits of the exchange's IDs: its highest ID is ", 0),
              0u)
        << beyond.ToText();
}

// The row is counted from 0 here but from 1 in messages: 2 is reported as row 3.
const ValuePlace kHeaderId{"caption.DBF", "ID", 2};
const ValuePlace kRecordInd{"detail.DBF", "RECORDIND", 4};

// An ID that is not a whole number, or that would leave its 32 bits, is
// refused rather than rounded or wrapped: either would part a header from
// its lines.
TEST(IdOffsetsTest, HeaderRenumberingNeedsWholeNumbersThatFit) {
  EXPECT_EQ(RenumberedHeaderId(Value(std::int64_t{5}), 100, kHeaderId), 105u);
  EXPECT_EQ(RenumberedHeaderId(Value(3.0), 100, kHeaderId), 103u);
  EXPECT_EQ(RenumberedHeaderId(Value("7"), 100, kHeaderId), 107u);
  // The limits apply to the sum, not to the stored ID: -50 + 100 = 50 passes, while -101 + 100 =
  // -1 is refused below.
  EXPECT_EQ(RenumberedHeaderId(Value(-50), 100, kHeaderId), 50u);
  // 4294967195 + 100 is exactly 4294967295, the highest ID that fits.
  EXPECT_EQ(RenumberedHeaderId(Value(std::int64_t{4294967195}), 100, kHeaderId), 4294967295u);
  const struct {
    Value id;
    std::uint32_t offset;
    const char* message;
  } failures[] = {
      {Value::Null(), 1, "Invalid variant type conversion"},
      {Value("x"), 1, "Invalid variant type conversion"},
      {Value(3.4), 100, "caption.DBF: field ID in row 3 holds 3.4, which is not a whole number"},
      {Value(1.0), 4294967295u,
       "caption.DBF: field ID in row 3 holds 1, which would be 4294967296 after renumbering, beyond the 32 bits of "
       "an ID (0 to 4294967295)"},
      {Value(-101), 100,
       "caption.DBF: field ID in row 3 holds -101, which would be -1 after renumbering, beyond the 32 bits of an ID "
       "(0 to 4294967295)"},
      {Value(1e300), 0, "caption.DBF: field ID in row 3 holds 1e+300, beyond the 32 bits of an ID (0 to 4294967295)"},
  };
  for (const auto& f : failures)
    EXPECT_EQ(test_support::FailureOf([&] { RenumberedHeaderId(f.id, f.offset, kHeaderId); }), f.message) << f.message;
}

TEST(IdOffsetsTest, LineShiftNeedsWholeNumbersAndKeepsEmpties) {
  EXPECT_EQ(ShiftedLineValue(Value(2.0), 900, kRecordInd), Value(902));
  EXPECT_EQ(ShiftedLineValue(Value(std::int64_t{3}), 900, kRecordInd), Value(903));
  // An empty line value stays empty, whereas an empty header ID is a failure.
  EXPECT_EQ(ShiftedLineValue(Value::Null(), 900, kRecordInd), Value::Null());
  EXPECT_THROW(ShiftedLineValue(Value("x"), 1, kRecordInd), Failure);
  EXPECT_EQ(test_support::FailureOf([&] { ShiftedLineValue(Value(2.5), 900, kRecordInd); }),
            "detail.DBF: field RECORDIND in row 5 holds 2.5, which is not a whole number");
  EXPECT_EQ(test_support::FailureOf([&] { ShiftedLineValue(Value(std::int64_t{4294967000}), 900, kRecordInd); }),
            "detail.DBF: field RECORDIND in row 5 holds 4294967000, which would be 4294967900 after renumbering, "
            "beyond the 32 bits of an ID (0 to 4294967295)");
}

TEST(IdOffsetsTest, RaisedOffsetIsUnsigned) {
  EXPECT_EQ(RaisedOffset(900, 901), 901u);
  EXPECT_EQ(RaisedOffset(103, 100), 103u);
  // Read as a signed 32-bit number, 0x80000000 would be negative and lose to 5.
  EXPECT_EQ(RaisedOffset(5, 0x80000000u), 0x80000000u);
}

}  // namespace
}  // namespace paytrans
