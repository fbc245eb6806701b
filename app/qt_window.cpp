// The program's window is the Qt one.
#include <iostream>
#include <memory>
#include <optional>

#include "app/import_session.h"
#include "app/program_window.h"
#include "run_record/recorded_job.h"
#include "window/settings_at_start.h"
#include "window/translation.h"
#include "window/window_run.h"

namespace paytrans {

void UseUserLanguage() { InstallUserTranslation(); }

int RunWindow(const CommandLine& options, int& argc, char** argv) {
  std::optional<Settings> settings;
  std::unique_ptr<ImportSession> session;
  const RecordPlaces places = RecordPlacesOf(options.reportFile, options.configFile);
  WindowStart start;
  // The settings are read, or asked for, before the window shows; the rest
  // of the start (the target attached, the folder locked) is the run's,
  // with the window showing "Ждите!!!" meanwhile.
  start.startUp = [&options, &settings] { settings = SettingsForWindowStart(options.configFile); };
  start.job = RecordedJob(
      [&settings, &session](RunEvents& events) {
        session = ImportSession::Start(*settings);
        session->Run(events);
      },
      SettingsOnceStarted(session), places, std::cerr);
  start.startFailed = [&places](const std::string& message) {
    RecordFailedStart(message, FailureKind::kSettings, places, std::cerr);
  };
  return RunImportWindow(start, argc, argv);
}

int RunSettingsWindow(const CommandLine& options, int& argc, char** argv) {
  return paytrans::RunSettingsWindow(options.configFile, argc, argv);
}

}  // namespace paytrans
