#pragma once

#include <windows.h>

#include <optional>

namespace paytrans {

// The place and size the user last gave the import window while it showed
// rejected documents (its frame, in screen pixels, as when not maximized),
// kept between starts in the registry under HKEY_CURRENT_USER\Software\paytrans
// (WindowLeft, WindowTop, WindowWidth, WindowHeight); nullopt before the first
// time or when the values are missing or make no window.
std::optional<RECT> RememberedPlacement();

// Keeps `frame` for the next start; a registry that refuses it is let be,
// and the next start centres the window as the first one did.
void RememberPlacement(const RECT& frame);

// `wanted` made to fit the screen for a window of at least `smallest`'s
// size: at least that size, at most the size of the work area of the
// monitor nearest to `wanted`. Kept where it was when its title bar is on
// some monitor, else centred on `smallest`'s place.
RECT PlacementOnScreen(const RECT& wanted, const RECT& smallest);

}  // namespace paytrans
