#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "run_record/run_job.h"

namespace paytrans {

// What the program gives the native window to start with (as window/'s
// WindowStart does the Qt one).
struct NativeWindowStart {
  // Opens what the run needs (the import session); throws, normally Failure,
  // with the message for the user when the start fails.
  std::function<void()> startUp;
  // The one run, performed after a good start-up once the window is first
  // active.
  RunJob job;
  // Told the message of a start-up that failed, before the error box shows
  // it.
  std::function<void(const std::string& message)> startFailed;
};

// Starts the program with its native Windows window: sets up Windows' common
// controls, calls `start.startUp`, then shows the import window (ImportForm)
// for `start.job` until the user ends the program. A start-up error goes to
// `start.startFailed` and is shown in an error box captioned "paytrans", and
// the window never appears; a start-up the user declined (SettingsDeclined:
// the settings window of a first start closed) ends without a box. Returns
// the exit code: 0 when the run succeeded, 1 after a start-up or run error or
// a declined start.
int RunNativeWindow(const NativeWindowStart& start);

}  // namespace paytrans
