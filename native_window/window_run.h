#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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
  // The settings file the start-up reads (absolute), the example settings
  // the program comes with, and the editor the user named, if any: when the
  // start-up fails and the settings file is missing, the window offers to
  // copy the example there and open it (OfferExampleSettings) instead of
  // showing the error. An empty settingsFile: never offered.
  std::filesystem::path settingsFile;
  std::filesystem::path exampleSettings;
  std::optional<std::string> editor;
};

// Starts the program with its native Windows window: sets up Windows' common
// controls, calls `start.startUp`, then shows the import window (ImportForm)
// for `start.job` until the user ends the program. A start-up error goes to
// `start.startFailed` and is shown in an error box captioned "paytrans", and
// the window never appears (a missing settings file is offered the example
// settings instead, see `start.settingsFile`). Returns the exit code: 0 when the run succeeded,
// 1 after a start-up or run error.
int RunNativeWindow(const NativeWindowStart& start);

}  // namespace paytrans
