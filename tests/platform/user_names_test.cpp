#include "platform/user_names.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace paytrans {
namespace {

// The run log names who ran paytrans and where: both names are there, as
// UTF-8 text with no terminating zero left in it.
TEST(UserNamesTest, UserAndHostAreNamed) {
  for (const std::string& name : {CurrentUserName(), CurrentHostName()}) {
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('\0'), std::string::npos) << name;
    EXPECT_TRUE(IsUtf8(name)) << name;
  }
}

}  // namespace
}  // namespace paytrans
