// The program's window on Windows is the native one (native_window/).
//
// paytrans.exe stays a console program with main(): --batch, --help,
// --version and --log write to the console that started them, and a
// scheduled job or a script reads their output and exit code as on Linux;
// a program of the windows subsystem would return to cmd at once and write
// over its prompt. Started from Explorer, Windows gives the program a
// console of its own, which is hidden before the window shows
// (HideOwnConsole). Under wine the console is the terminal's, and tests read
// it as they read Linux's.
#include <iostream>
#include <memory>

#include "app/import_session.h"
#include "app/program_window.h"
#include "native_window/own_console.h"
#include "native_window/settings_at_start.h"
#include "native_window/window_run.h"
#include "run_record/recorded_job.h"
#include "startup/settings.h"

namespace paytrans {

int RunWindow(const CommandLine& options, int&, char**) {
  HideOwnConsole();
  std::unique_ptr<ImportSession> session;
  const RecordPlaces places = RecordPlacesOf(options.reportFile, options.configFile);
  NativeWindowStart start;
  start.startUp = [&options, &session] { session = ImportSession::Start(NativeSettingsForStart(options.configFile)); };
  start.job = RecordedJob([&session](RunEvents& events) { session->Run(events); }, SettingsOnceStarted(session), places,
                          std::cerr);
  start.startFailed = [&places](const std::string& message) {
    RecordFailedStart(message, FailureKind::kOther, places, std::cerr);
  };
  return RunNativeWindow(start);
}

int RunSettingsWindow(const CommandLine& options, int&, char**) {
  HideOwnConsole();
  return EditNativeSettings(options.configFile);
}

}  // namespace paytrans
