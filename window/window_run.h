#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "run_record/run_job.h"

namespace paytrans {

// What the program gives its window to start with.
struct WindowStart {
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

// Starts the program with its window: creates the application, the hidden
// import window for `start.job`, then calls `start.startUp`. A start-up
// error goes to `start.startFailed` and is shown in an error box, and the
// window never appears; a start the user declined (StartDeclined) ends
// with 1 and neither. Returns the exit code: 0 when the run succeeded (or
// never began), 1 after a start-up or run error. `argc` and `argv` must stay
// alive until it returns.
int RunImportWindow(const WindowStart& start, int& argc, char** argv);

// paytrans --settings: creates the application and shows the settings
// window over the settings of `configFile` (see EditSettings). Returns 0
// once they are saved, 1 otherwise. `argc` and `argv` must stay alive until
// it returns.
int RunSettingsWindow(const std::optional<std::filesystem::path>& configFile, int& argc, char** argv);

}  // namespace paytrans
