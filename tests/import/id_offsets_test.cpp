#include "import/id_offsets.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace paytrans {
namespace {

TEST(IdOffsetsTest, OffsetFromHighestId) {
  struct Case {
    std::optional<Value> highest;
    std::uint32_t expected;
  } cases[] = {
      {std::nullopt, 0},         {Value::Null(), 0},          {Value(std::int64_t{900}), 900},
      {Value(-5.0), 0},          {Value(899.6), 900},         {Value(std::int64_t{4294967296 + 7}), 7},
  };
  for (const auto& c : cases) EXPECT_EQ(OffsetFromHighestId(c.highest), c.expected) << c.expected;
}

TEST(IdOffsetsTest, HeaderRenumberingRoundsAndWraps) {
  EXPECT_EQ(RenumberedHeaderId(Value(std::int64_t{5}), 100), 105u);
  EXPECT_EQ(RenumberedHeaderId(Value(3.4), 100), 103u);
  EXPECT_EQ(RenumberedHeaderId(Value(1.0), 4294967295u), 0u);
  EXPECT_THROW(RenumberedHeaderId(Value::Null(), 1), Failure);
}

TEST(IdOffsetsTest, LineShiftKeepsFractionsAndEmpties) {
  EXPECT_EQ(ShiftedLineValue(Value(2.5), 900), Value(902.5));
  EXPECT_EQ(ShiftedLineValue(Value::Null(), 900), Value::Null());
  EXPECT_THROW(ShiftedLineValue(Value("x"), 1), Failure);
}

TEST(IdOffsetsTest, RaisedOffsetIsUnsigned) {
  EXPECT_EQ(RaisedOffset(900, 901), 901u);
  EXPECT_EQ(RaisedOffset(103, 100), 103u);
  EXPECT_EQ(RaisedOffset(5, 0x80000000u), 0x80000000u);
}

}  // namespace
}  // namespace paytrans
