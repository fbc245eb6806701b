/*
 * Windows date and time pictures go through StrftimeFromWindowsPicture, and each result must equal
 * the strftime pattern beside it.
 */
#include "platform/windows_picture.h"

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// The pictures of common Windows regional settings, and what each becomes.
TEST(WindowsPictureTest, PicturesBecomeStrftimePatterns) {
  // One or two letters for day, month or hour give the same conversion; quoted text loses its
  // quotes, and its % is doubled for strftime.
  struct Case {
    const char* picture;
    const char* pattern;
  } cases[] = {
      {"dd.MM.yyyy", "%d.%m.%Y"},    {"d.M.yy", "%d.%m.%y"},
      {"M/d/yyyy", "%m/%d/%Y"},      {"yyyy-MM-dd", "%Y-%m-%d"},
      {"HH:mm:ss", "%H:%M:%S"},      {"H:mm", "%H:%M"},
      {"h:mm:ss tt", "%I:%M:%S %p"}, {"dddd, d MMMM yyyy 'г.'", "%A, %d %B %Y г."},
      {"ddd MMM yy", "%a %b %y"},    {"'100%' HH", "100%% %H"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrftimeFromWindowsPicture(c.picture), c.pattern) << c.picture;
}

}  // namespace
}  // namespace paytrans
