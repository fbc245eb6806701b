#include "exchange/row_fate.h"

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// A line goes over with its header and stays with it; without a header it
// is an orphan, whatever its own ERROR says.
TEST(RowFateTest, ALineFollowsItsHeader) {
  struct Case {
    HeaderState header;
    bool errorEmpty;
    RowFate fate;
  } cases[] = {
      {HeaderState::kValid, true, RowFate::kTransferred},      {HeaderState::kValid, false, RowFate::kKeptWithError},
      {HeaderState::kRejected, true, RowFate::kKeptWithError}, {HeaderState::kRejected, false, RowFate::kKeptWithError},
      {HeaderState::kMissing, true, RowFate::kOrphan},         {HeaderState::kMissing, false, RowFate::kOrphan},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineFate(c.header, c.errorEmpty), c.fate) << static_cast<int>(c.header) << " " << c.errorEmpty;
}

}  // namespace
}  // namespace paytrans
