/*
 * Picks one action from the command line and returns its exit code. The commands that do a single
 * task and stop are tested first, in a fixed order, so of several given together only the first
 * tested is carried out; what remains is an import run, with the window or without it. The run
 * without a window is built as a job that starts a session and runs it, wrapped by RecordedJob and
 * performed by RunBatch. Results go to standard output, problems and notes to standard error.
 */
#include "app/program.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/allow_again.h"
#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/database_commands.h"
#include "app/display.h"
#include "app/import_session.h"
#include "app/program_window.h"
#include "base/failure.h"
#include "run_record/exit_status.h"
#include "run_record/recorded_job.h"
#include "run_record/report_place.h"
#include "run_record/run_log.h"
#include "startup/exchange_compaction.h"
#include "startup/settings.h"

namespace paytrans {

namespace {

#ifdef _WIN32
constexpr const char* kNoRunLog = PAYTRANS_TEXT("there is no run log: LOCALAPPDATA is not set");
#else
constexpr const char* kNoRunLog = PAYTRANS_TEXT("there is no run log: neither XDG_STATE_HOME nor HOME is set");
#endif
constexpr const char* kTryHelp = PAYTRANS_TEXT("Try 'paytrans --help' for the options.");
constexpr const char* kVersion = PAYTRANS_TEXT("paytrans %1 (build %2)");
constexpr const char* kDisplayUnreachable =
    PAYTRANS_TEXT("the display %1 does not answer, so paytrans runs without its window.");
constexpr const char* kCompacted =
    PAYTRANS_TEXT("Rows marked deleted removed: %1 from caption.DBF, %2 from detail.DBF.");
constexpr const char* kAllowedAgain = PAYTRANS_TEXT("Documents the next run imports once more: %1.");
constexpr const char* kUnseenStation = PAYTRANS_TEXT(
    "no one sees this program's desktop (window station %1: a scheduled task or a service), so paytrans runs "
    "without its window.");
#ifdef _WIN32
constexpr const char* kSettingsNeedDisplay = PAYTRANS_TEXT(
    "the settings window needs the user's desktop. Write the settings file %1 by hand instead, starting from the "
    "example paytrans.ini in the program's folder.");
#else
constexpr const char* kSettingsNeedDisplay = PAYTRANS_TEXT(
    "the settings window needs a display. Write the settings file %1 by hand instead, starting from the example "
    "/usr/share/doc/paytrans/examples/paytrans.ini (see man paytrans).");
#endif

int RunWithoutWindow(const CommandLine& options) {
  // Captured by reference by the job and by the function from SettingsOnceStarted, so it must
  // outlive both. It is null until Start returns, and until then that function yields null.
  std::unique_ptr<ImportSession> session;
  // Start-up is part of the job, so a failure to open the exchange or the target passes through
  // RecordedJob like a failure of the run itself.
  const RunJob job = [&options, &session](RunEvents& events) {
    session = ImportSession::Start(options.configFile);
    session->Run(events);
  };
  return RunBatch(
      RecordedJob(job, SettingsOnceStarted(session), RecordPlacesOf(options.reportFile, options.configFile), std::cerr),
      std::cout, std::cerr);
}

// Compacts the exchange files and says what went.
int RunCompaction(const CommandLine& options) {
  try {
    const CompactionDone done = CompactExchangeFiles(LoadSettings(options.configFile));
    std::cout << Message::Of(kCompacted, done.captionRows, done.detailRows).Localized() << "\n";
    return kExitImported;
  } catch (const Failure& failure) {
    std::cerr << failure.Text().Localized() << "\n";
    // The kind of failure chooses the code here, whereas RunAllowAgain returns 1 for every
    // Failure.
    return ExitCodeOf(failure.Kind());
  }
}

// Records the allowances to import the documents rejected as imported
// before once more, and says how many.
int RunAllowAgain(const CommandLine& options) {
  try {
    const std::size_t allowed = AllowDocumentsAgain(LoadSettings(options.configFile));
    // A count of 0 is a normal result, printed like any other and also ending with code 0.
    std::cout << Message::Of(kAllowedAgain, allowed).Localized() << "\n";
    return 0;
  } catch (const Failure& failure) {
    std::cerr << failure.Text().Localized() << "\n";
    return 1;
  }
}

// paytrans --settings: the settings window, when there is a display to show
// it on.
int ShowSettingsWindow(const CommandLine& options, int& argc, char** argv) {
  if (!FindDisplay().usable) {
    // No settings are loaded on this path; the message needs only the name of the file to write.
    const auto file = OwnSettingsFilePath(options.configFile, ProcessEnvironment);
    std::cerr << "paytrans: " << Message::Of(kSettingsNeedDisplay, file).Localized() << "\n";
    return 1;
  }
  return RunSettingsWindow(options, argc, argv);
}

// The report's place checked before anything else: with the settings when
// they load, else against the settings file alone (the start fails then
// anyway, and says why). Says why and returns false when it is refused.
bool ReportPlaceAccepted(const CommandLine& options) {
  if (!options.reportFile) return true;
  std::optional<Settings> settings;
  std::filesystem::path settingsFile;
  try {
    // Assigned before the settings are loaded, so that when LoadSettings throws, the check below
    // still has the path to hold the report against. The settings are then passed as null.
    settingsFile = SettingsFilePath(options.configFile, ProcessEnvironment);
    settings = LoadSettings(options.configFile);
  } catch (const Failure&) {
    // The start reports it.
  }
  const auto problem = ReportPlaceProblem(*options.reportFile, settingsFile, settings ? &*settings : nullptr);
  if (problem) std::cerr << "paytrans: " << problem->Localized() << "\n";
  return !problem;
}

// Standard output carries only the path, so a script can take the line as it is; without a path it
// stays empty and the code is 1.
int ShowRunLog() {
  if (const auto log = RunLogPath()) {
    std::cout << log->string() << "\n";
    return 0;
  }
  std::cerr << "paytrans: " << Message::Of(kNoRunLog).Localized() << "\n";
  return 1;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  // Skips argv[0], the program's name, so argc must be at least 1.
  const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "paytrans: " << parsed.problem.Localized() << "\n" << Message::Of(kTryHelp).Localized() << "\n";
    return kExitUsage;
  }
  const CommandLine& options = parsed.options;
  // The order of these tests decides, not the order of the arguments: --compact --help prints the
  // usage and compacts nothing.
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << Message::Of(kVersion, PAYTRANS_VERSION, PAYTRANS_BUILD).Localized() << "\n";
    return 0;
  }
  if (options.log) return ShowRunLog();
  if (options.compact) return RunCompaction(options);
  if (options.prepareDatabase) return PrepareDatabaseCommand(options.configFile, std::cout, std::cerr);
  if (options.removeFromDatabase) return RemoveFromDatabaseCommand(options.configFile, std::cout, std::cerr);
  if (options.allowAgain) return RunAllowAgain(options);
  if (options.settings) return ShowSettingsWindow(options, argc, argv);
  // Comes before the choice between window and batch, so a refused report path stops either kind
  // of run before a session is started.
  if (!ReportPlaceAccepted(options)) return kExitUsage;
  if (options.batch) return RunWithoutWindow(options);
  // Asked only once --batch is ruled out, so an unattended run does not try to connect to a
  // display.
  const DisplayFound display = FindDisplay();
  // The two notes only explain; `usable` alone decides. Outside Windows, with no display or Qt
  // platform named in the environment, both texts are empty and the run goes on without a window
  // and without a note.
  if (!display.unreachable.empty())
    std::cerr << "paytrans: " << Message::Of(kDisplayUnreachable, display.unreachable).Localized() << "\n";
  if (!display.unseenStation.empty())
    std::cerr << "paytrans: " << Message::Of(kUnseenStation, display.unseenStation).Localized() << "\n";
  if (!display.usable) return RunWithoutWindow(options);
  return RunWindow(options, argc, argv);
}

}  // namespace paytrans
