#include "base/crash_point.h"

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// The names are what PAYTRANS_CRASH_AT takes, from the tests and from anyone
// who kills a run by hand; they stay as they are.
TEST(CrashPointTest, EachPointHasItsFixedName) {
  struct Case {
    CrashAt point;
    std::string_view name;
  } cases[] = {
      {CrashAt::kValidated, "validated"}, {CrashAt::kAppended, "appended"}, {CrashAt::kStaged, "staged"},
      {CrashAt::kCommitted, "committed"}, {CrashAt::kReplaced, "replaced"},
  };
  for (const auto& c : cases) EXPECT_EQ(CrashPointName(c.point), c.name);
}

}  // namespace
}  // namespace paytrans
