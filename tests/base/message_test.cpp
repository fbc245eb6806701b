#include "base/message.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"

namespace paytrans {
namespace {

TEST(MessageTest, FillPlaceholders) {
  const struct {
    const char* text;
    std::vector<std::string> args;
    const char* filled;
  } cases[] = {
      {"%1 in %2", {"caption.DBF", "/srv"}, "caption.DBF in /srv"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"chmod 600 %1, then %1", {"f"}, "chmod 600 f, then f"},
      {"%1 is %3", {"x"}, "x is %3"},            // no argument: stays
      {"100% of %1", {"rows"}, "100% of rows"},  // a percent sign alone stays
      {"%1", {"%2"}, "%2"},                      // arguments are not filled again
      {"%1%", {"5"}, "5%"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillPlaceholders(c.text, c.args), c.filled) << c.text;
}

// A path goes into a message as UTF-8 whatever the system's code page, so
// that a Cyrillic folder reads right in the window and on the console.
TEST(MessageTest, PathsArriveAsUtf8) {
  const std::filesystem::path folder(u8"C:\\Бухгалтерия\\Обмен");
  EXPECT_EQ(Message::Of("%1 and %2", folder, folder / u8"caption.DBF").English(),
            "C:\\Бухгалтерия\\Обмен and C:\\Бухгалтерия\\Обмен" +
                std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) + "caption.DBF");
}

// A translation of two templates, as the program installs one.
std::string Pretend(const char* source) {
  if (std::strcmp(source, kInvalidVariantConversion) == 0) return "Недопустимое преобразование";
  if (std::strcmp(source, "%1: %2, row %3") == 0) return "%1: файл %2, строка %3";
  return {};
}

TEST(MessageTest, LocalizedTranslatesEveryLevelAndWhatStaysEnglish) {
  const Failure failure(Message::Of("%1: %2, row %3", Message::Of(kInvalidVariantConversion), "caption.DBF", 3));
  const Failure untranslated(Message::Of("%1 was not found in %2", "detail.DBF", "/srv"));
  InstallTranslation(&Pretend);
  EXPECT_EQ(failure.Text().Localized(), "Недопустимое преобразование: файл caption.DBF, строка 3");
  EXPECT_STREQ(failure.what(), "Invalid variant type conversion: caption.DBF, row 3");
  EXPECT_EQ(untranslated.Text().Localized(), "detail.DBF was not found in /srv");
  EXPECT_EQ(Message("literal %1").Localized(), "literal %1");
  InstallTranslation(nullptr);
  EXPECT_EQ(failure.Text().Localized(), failure.what());
}

}  // namespace
}  // namespace paytrans
