// The program's window is the Qt one.
#include <iostream>
#include <memory>

#include "app/import_session.h"
#include "app/program_window.h"
#include "run_record/recorded_job.h"
#include "window/settings_at_start.h"
#include "window/translation.h"
#include "window/window_run.h"

namespace paytrans {

void UseUserLanguage() { InstallUserTranslation(); }

int RunWindow(const CommandLine& options, int& argc, char** argv) {
  std::unique_ptr<ImportSession> session;
  const RecordPlaces places = RecordPlacesOf(options.reportFile, options.configFile);
  WindowStart start;
  start.startUp = [&options, &session] { session = ImportSession::Start(SettingsForWindowStart(options.configFile)); };
  start.job = RecordedJob([&session](RunEvents& events) { session->Run(events); }, SettingsOnceStarted(session), places,
                          std::cerr);
  start.startFailed = [&places](const std::string& message) { RecordFailedStart(message, places, std::cerr); };
  return RunImportWindow(start, argc, argv);
}

int RunSettingsWindow(const CommandLine& options, int& argc, char** argv) {
  return paytrans::RunSettingsWindow(options.configFile, argc, argv);
}

}  // namespace paytrans
