/*
 * Computes the import window's boxes from design sizes at 96 dpi, each passed through Scaled. The
 * small form has fixed positions, while the large form's table and buttons are placed from the
 * edges of the client area it is given. Nothing is stored but the dpi, so every call answers
 * afresh.
 */
#include "presentation/import_form_layout.h"

#include <algorithm>

#include "presentation/import_form.h"

namespace paytrans {

namespace {

constexpr int kMargin = 16;
constexpr int kIndent = 32;
constexpr int kGap = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kRejectedButtonWidth = 140;

}  // namespace

ImportFormLayout::ImportFormLayout(int dpi) : dpi_(dpi > 0 ? dpi : kFormDesignDpi) {}

int ImportFormLayout::Scaled(int designPixels) const {
  // Adding half the divisor rounds to the nearest pixel: at 120 dpi a width of 75 is 93.75 and
  // becomes 94. This holds for sizes that are not negative.
  return (designPixels * dpi_ + kFormDesignDpi / 2) / kFormDesignDpi;
}

FormSize ImportFormLayout::SmallClient() const { return {Scaled(kFormClientWidth), Scaled(kFormClientHeight)}; }

FormBox ImportFormLayout::Status() const {
  return {Scaled(kIndent), Scaled(kIndent), Scaled(kFormClientWidth - 2 * kIndent), Scaled(20)};
}

FormBox ImportFormLayout::Summary() const {
  return {Scaled(kIndent), Scaled(56), Scaled(kFormClientWidth - 2 * kIndent), Scaled(32)};
}

FormBox ImportFormLayout::Progress() const { return {Scaled(kIndent), Scaled(96), Scaled(354), Scaled(16)}; }

FormBox ImportFormLayout::Button() const {
  return {Scaled(kMargin), Scaled(144), Scaled(kButtonWidth), Scaled(kButtonHeight)};
}

int ImportFormLayout::ErrorGrowth(int errorHeight) const {
  // At 96 dpi the room is 144 - 56 - 8 = 80 pixels, so an error text 100 high makes the form grow
  // by 20. The height passed in is already in screen pixels and is not scaled.
  const int room = Button().top - Summary().top - Scaled(kGap);
  return std::max(0, errorHeight - room);
}

FormSize ImportFormLayout::RejectedSmallestClient() const {
  return {Scaled(kFormRejectedWidth), Scaled(kFormClientHeight + kFormRejectedHeight + kMargin)};
}

FormSize ImportFormLayout::RejectedStartClient(const std::optional<FormSize>& remembered,
                                               const FormSize& screen) const {
  const FormSize smallest = RejectedSmallestClient();
  const FormSize wanted = remembered.value_or(smallest);
  // The outer max comes last so that the least size wins over the screen: with a least of 760, a
  // wanted 1200 becomes 1000 on a screen 1000 wide, but 760 on one only 700 wide.
  const auto fit = [](int want, int least, int room) { return std::max(least, std::min(std::max(want, least), room)); };
  return {fit(wanted.width, smallest.width, screen.width), fit(wanted.height, smallest.height, screen.height)};
}

RejectedFormBoxes ImportFormLayout::Rejected(const FormSize& client) const {
  RejectedFormBoxes boxes;
  const int margin = Scaled(kMargin);
  const int gap = Scaled(kGap);
  const int width = client.width - 2 * margin;
  const FormBox summary = Summary();
  boxes.summary = {margin, summary.top, width, summary.height};
  const int buttonHeight = Scaled(kButtonHeight);
  // Buttons hang from the bottom edge and the table takes what is left. At 96 dpi a client 439
  // high puts the buttons at 398 and the table at 96, 294 high. A client much lower than
  // RejectedSmallestClient would give the table a negative height.
  const int buttonsTop = client.height - margin - buttonHeight;
  const int tableTop = boxes.summary.Bottom() + gap;
  boxes.table = {margin, tableTop, width, buttonsTop - gap - tableTop};
  const int rejectedButtonWidth = Scaled(kRejectedButtonWidth);
  boxes.copy = {margin, buttonsTop, rejectedButtonWidth, buttonHeight};
  boxes.save = {boxes.copy.Right() + gap, buttonsTop, rejectedButtonWidth, buttonHeight};
  const int buttonWidth = Scaled(kButtonWidth);
  boxes.button = {client.width - margin - buttonWidth, buttonsTop, buttonWidth, buttonHeight};
  return boxes;
}

}  // namespace paytrans
