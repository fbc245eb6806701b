#pragma once

// Where the import window's controls go and how large the window is, in
// pixels of a screen of a given dpi, whichever toolkit draws it: the small
// form of 418 x 183 at 96 dpi, the same form grown for a long error, and the
// large form that shows rejected documents.

#include <optional>

namespace paytrans {

struct FormSize {
  int width = 0;
  int height = 0;
  bool operator==(const FormSize&) const = default;
};

// A control's place in the window's client area.
struct FormBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const FormBox&) const = default;
};

// The large form's parts for a client area of a given size: the summary on
// the full width under the status, the table below it taking the room the
// form gains, and under the table one row of buttons, "Copy" and
// "Save as..." at the left, "Хорошо!" at the right.
struct RejectedFormBoxes {
  FormBox summary;
  FormBox table;
  FormBox copy;
  FormBox save;
  FormBox button;  // "Хорошо!"
};

class ImportFormLayout {
 public:
  // The layout on a screen of `dpi` (96 when it is not positive).
  explicit ImportFormLayout(int dpi);

  // `designPixels` at 96 dpi on this screen.
  int Scaled(int designPixels) const;

  // The small form's client area and its controls.
  FormSize SmallClient() const;
  FormBox Status() const;
  FormBox Summary() const;
  FormBox Progress() const;
  FormBox Button() const;

  // How much taller the small form grows so that an error text of
  // `errorHeight` fits between the summary's top and the button, which moves
  // down by as much; 0 when it fits.
  int ErrorGrowth(int errorHeight) const;

  // The large form's smallest client area, which it never goes below.
  FormSize RejectedSmallestClient() const;

  // The large form's client area at its start: `remembered` (the size the
  // user gave it last time) or else the smallest, within `screen` (the
  // screen's work area) but never below the smallest.
  FormSize RejectedStartClient(const std::optional<FormSize>& remembered, const FormSize& screen) const;

  // The large form's parts in a client area of `client`.
  RejectedFormBoxes Rejected(const FormSize& client) const;

 private:
  int dpi_;
};

}  // namespace paytrans
