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

// The large form: the summary on the full width, the table taking the room
// the form gains, one row of buttons below it with "Хорошо!" at the right;
// nothing overlaps, and the smallest form fits a 1280 x 800 screen at
// 96 and at 120 dpi.
TEST(ImportFormLayoutTest, LargeFormGivesTheTableTheRoom) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    const ImportFormLayout layout(dpi);
    const FormSize smallest = layout.RejectedSmallestClient();
    if (dpi <= 120) {
      EXPECT_TRUE(smallest.width <= 1280 && smallest.height <= 800 - 60);
    }
    for (const FormSize client : {smallest, FormSize{smallest.width + 300, smallest.height + 200}}) {
      const RejectedFormBoxes boxes = layout.Rejected(client);
      const int margin = layout.Scaled(16);
      EXPECT_EQ(boxes.summary.left, margin);
      EXPECT_EQ(boxes.summary.Right(), client.width - margin);
      EXPECT_EQ(boxes.table.width, client.width - 2 * margin);
      EXPECT_GT(boxes.table.top, boxes.summary.Bottom());
      EXPECT_GT(boxes.table.top, layout.Status().Bottom());
      for (const FormBox& button : {boxes.copy, boxes.save, boxes.button}) {
        EXPECT_GT(button.top, boxes.table.Bottom());
        EXPECT_EQ(button.top, boxes.button.top);
        EXPECT_EQ(button.Bottom(), client.height - margin);
      }
      EXPECT_GT(boxes.save.left, boxes.copy.Right());
      EXPECT_GT(boxes.button.left, boxes.save.Right());
      EXPECT_EQ(boxes.button.Right(), client.width - margin);
    }
    const RejectedFormBoxes small = layout.Rejected(smallest);
    const RejectedFormBoxes large = layout.Rejected({smallest.width + 300, smallest.height + 200});
    EXPECT_EQ(large.table.width - small.table.width, 300);
    EXPECT_EQ(large.table.height - small.table.height, 200);
  }
}

}  // namespace
}  // namespace paytrans
