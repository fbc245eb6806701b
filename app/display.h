#pragma once

// Whether the window can be shown on this desktop.

#include <string>

namespace paytrans {

// What the environment offers the window.
struct DisplayFound {
  bool usable = false;
  // A display the environment names that does not answer (a stale DISPLAY
  // in a scheduled job, say); empty otherwise.
  std::string unreachable;
  // Windows: the process's window station that no one sees (a task of the
  // Task Scheduler that runs whether or not the user is logged on, a
  // service), by its name; empty otherwise.
  std::string unseenStation;
};

// Windows: the window is shown when the process's window station is the
// interactive one (WSF_VISIBLE, as WinSta0 of a logged-on user is); a window
// elsewhere would wait for a click no one can give. Elsewhere a Qt platform chosen on purpose
// (QT_QPA_PLATFORM, offscreen for instance) is taken as it is; an X display
// (DISPLAY) must accept a connection, and a Wayland display
// (WAYLAND_DISPLAY) must have its socket accept one, for the window to be
// shown there; Qt would abort the program on a display it cannot open.
DisplayFound FindDisplay();

}  // namespace paytrans
