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
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/import_session.h"
#include "app/program_window.h"
#include "base/message.h"
#include "native_window/own_console.h"
#include "native_window/window_run.h"
#include "platform/utf8_path.h"
#include "platform/windows/program_folder.h"
#include "run_record/recorded_job.h"
#include "startup/settings.h"

namespace paytrans {

namespace {

constexpr const char* kNoSettingsWindow = PAYTRANS_TEXT(
    "this build of paytrans has no settings window: edit the settings file %1 (the example paytrans.ini lies in "
    "the program's folder).");

// The example settings, which the installer puts beside the program.
constexpr const char* kExampleSettings = "paytrans.ini";

}  // namespace

int RunWindow(const CommandLine& options, int&, char**) {
  HideOwnConsole();
  std::unique_ptr<ImportSession> session;
  const RecordPlaces places = RecordPlacesOf(options.reportFile, options.configFile);
  NativeWindowStart start;
  start.startUp = [&options, &session] { session = ImportSession::Start(options.configFile); };
  start.job = RecordedJob([&session](RunEvents& events) { session->Run(events); }, SettingsOnceStarted(session), places,
                          std::cerr);
  start.startFailed = [&places](const std::string& message) { RecordFailedStart(message, places, std::cerr); };
  std::error_code error;
  start.settingsFile = std::filesystem::absolute(SettingsFilePath(options.configFile, ProcessEnvironment), error);
  start.exampleSettings = PathFromUtf8(ProgramFolder()) / kExampleSettings;
  start.editor = ProcessEnvironment("PAYTRANS_EDITOR");
  return RunNativeWindow(start);
}

int RunSettingsWindow(const CommandLine& options, int&, char**) {
  const std::string file = Utf8FromPath(SettingsFilePath(options.configFile, ProcessEnvironment));
  std::cerr << "paytrans: " << Message::Of(kNoSettingsWindow, file).Localized() << "\n";
  return 2;
}

}  // namespace paytrans
