#include "native_window/window_run.h"

#include <windows.h>
// The common controls' declarations need windows.h's first.
#include <commctrl.h>

#include <exception>
#include <optional>

#include "native_window/error_box.h"
#include "native_window/example_settings_offer.h"
#include "native_window/import_form.h"
#include "presentation/error_text.h"

namespace paytrans {

namespace {

// The message of a start-up that failed, nullopt after a good one.
std::optional<std::string> StartUpError(const NativeWindowStart& start) {
  try {
    start.startUp();
    return std::nullopt;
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
  if (error) {
    start.startFailed(*error);
    std::error_code missing;
    if (!start.settingsFile.empty() && !std::filesystem::exists(start.settingsFile, missing) && !missing)
      return OfferExampleSettings(start.settingsFile, start.exampleSettings, start.editor);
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
