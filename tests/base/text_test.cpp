#include "base/text.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

using std::string_view_literals::operator""sv;

TEST(TextTest, TrimDropsOnlyTheGivenCharactersAtTheEnds) {
  struct Case {
    std::string_view text;
    std::string_view drop;
    std::string_view trimmed;
    std::string_view trimmedRight;
  } cases[] = {
      {"  a b \t", " \t", "a b", "  a b"},
      // A NUL byte is a character like any other once the set says so.
      {"\0 x\0y \0"sv, " \0"sv, "x\0y"sv, "\0 x\0y"sv},
      {"\tkey\r", " ", "\tkey\r", "\tkey\r"},
      {" \t\r\n", " \t\r\n", "", ""},
      {"", " ", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Trim(c.text, c.drop), c.trimmed);
    EXPECT_EQ(TrimRight(c.text, c.drop), c.trimmedRight);
  }
}

// Only A-Z and a-z fold: not the neighbours of the letters in ASCII ('@',
// '[', '`', '{'), nor Cyrillic in UTF-8 or in Windows-1251 (0xC0 is А, 0xE0 is а).
TEST(TextTest, CaseFoldingTouchesAsciiLettersOnly) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool same;
  } cases[] = {
      {"caption.DBF", "CAPTION.dbf", true},
      {"Path_1c", "PATH_1C", true},
      {"caption.dbf", "caption.db", false},
      {"@[", "`{", false},
      {"Ёлка", "ёлка", false},
      {"\xC0", "\xE0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.same);
    EXPECT_EQ(AsciiLower(c.a) == AsciiLower(c.b), c.same);
    EXPECT_EQ(AsciiUpper(c.a) == AsciiUpper(c.b), c.same);
  }
  EXPECT_EQ(AsciiLower("[TOLM] Server=Ёлка"), "[tolm] server=Ёлка");
  EXPECT_EQ(AsciiUpper("id_2 Ёлка z"), "ID_2 Ёлка Z");
}

}  // namespace
}  // namespace paytrans
