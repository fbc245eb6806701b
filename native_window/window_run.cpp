#include "native_window/window_run.h"

#include <windows.h>
// The common controls' declarations need windows.h's first.
#include <commctrl.h>

#include <exception>
#include <optional>

#include "native_window/error_box.h"
#include "native_window/import_form.h"
#include "native_window/settings_at_start.h"
#include "presentation/error_text.h"

namespace paytrans {

namespace {

// The message of a start-up that failed, nullopt after a good one; an
// empty message when the user declined to start.
std::optional<std::string> StartUpError(const NativeWindowStart& start) {
  try {
    start.startUp();
    return std::nullopt;
  } catch (const SettingsDeclined&) {
    return std::string();
  } catch (...) {
    return ErrorText(EscapedErrorMessage(std::current_exception()));
  }
}

// The common controls the window uses: the progress bar and the list view.
void UseCommonControls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
}

// Shows how the window could not be had.
int WindowFailed(const std::exception_ptr& failure) {
  ShowErrorBox(nullptr, ErrorText(EscapedErrorMessage(failure)));
  return 1;
}

}  // namespace

int RunNativeWindow(const NativeWindowStart& start) {
  UseCommonControls();
  const std::optional<std::string> error = StartUpError(start);
  if (error && error->empty()) return 1;
  if (error) {
    start.startFailed(*error);
    ShowErrorBox(nullptr, *error);
    return 1;
  }
  try {
    ImportForm form(start.job);
    return form.ShowAndWait();
  } catch (...) {
    return WindowFailed(std::current_exception());
  }
}

}  // namespace paytrans
