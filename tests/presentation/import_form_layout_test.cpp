// The import window's sizes, the same in the Qt and the Windows window.
#include "presentation/import_form_layout.h"

#include <optional>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// The small form as designed at 96 dpi, scaled to other screens.
TEST(ImportFormLayoutTest, SmallFormScalesWithTheScreen) {
  const struct {
    int dpi;
    FormSize client;
    FormBox button;
  } cases[] = {
      {96, {418, 183}, {16, 144, 75, 25}},
      {144, {627, 275}, {24, 216, 113, 38}},
      {192, {836, 366}, {32, 288, 150, 50}},
      {0, {418, 183}, {16, 144, 75, 25}},  // a screen that gave no dpi
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const ImportFormLayout layout(c.dpi);
    EXPECT_EQ(layout.SmallClient(), c.client);
    EXPECT_EQ(layout.Button(), c.button);
  }
}

// An error grows the small form only by what does not fit above the button.
TEST(ImportFormLayoutTest, ErrorGrowsTheFormByWhatDoesNotFit) {
  const ImportFormLayout layout(96);
  EXPECT_EQ(layout.ErrorGrowth(16), 0);
  EXPECT_EQ(layout.ErrorGrowth(80), 0);  // summary at 56, button at 144, 8 apart
  EXPECT_EQ(layout.ErrorGrowth(81), 1);
  EXPECT_EQ(layout.ErrorGrowth(200), 120);
}

// The large form starts at the size the user gave it, within the screen,
// never below its smallest.
TEST(ImportFormLayoutTest, LargeFormStartsWithinTheScreen) {
  const ImportFormLayout layout(96);
  const FormSize smallest = layout.RejectedSmallestClient();
  const FormSize screen{1280, 770};
  const struct {
    const char* name;
    std::optional<FormSize> remembered;
    FormSize screen;
    FormSize start;
  } cases[] = {
      {"none remembered", std::nullopt, screen, smallest},
      {"remembered", FormSize{1000, 600}, screen, {1000, 600}},
      {"remembered larger than the screen", FormSize{3000, 2000}, screen, {1280, 770}},
      {"remembered smaller than the smallest", FormSize{100, 100}, screen, smallest},
      {"a screen smaller than the smallest", std::nullopt, FormSize{640, 400}, smallest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layout.RejectedStartClient(c.remembered, c.screen), c.start);
  }
}

// The table takes the room the large form gains.
TEST(ImportFormLayoutTest, TableTakesTheRoomTheFormGains) {
  const ImportFormLayout layout(96);
  const RejectedFormBoxes smallest = layout.Rejected(layout.RejectedSmallestClient());
  const RejectedFormBoxes larger = layout.Rejected({1000, 700});
  EXPECT_EQ(larger.table.width - smallest.table.width, 1000 - layout.RejectedSmallestClient().width);
  EXPECT_EQ(larger.table.height - smallest.table.height, 700 - layout.RejectedSmallestClient().height);
  EXPECT_EQ(larger.table.Right(), 1000 - 16);
  EXPECT_EQ(larger.table.Bottom(), 700 - 16);
}

}  // namespace
}  // namespace paytrans
