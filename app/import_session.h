#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "import/run_events.h"
#include "startup/settings.h"

namespace paytrans {

class ExchangeAndTarget;

// One start of the program: what start-up opens and the one run it allows.
class ImportSession {
 public:
  ~ImportSession();

  // Start-up: finds the settings (`configFile` when given, else the usual
  // places), finishes or undoes a run that was interrupted, connects to the
  // target database, checks that every table the run uses exists and that
  // both exchange files are valid dBase tables. Touches no row otherwise.
  // Throws Failure with the message for the user.
  static std::unique_ptr<ImportSession> Start(const std::optional<std::filesystem::path>& configFile);

  // Start-up as above with `settings` already read.
  static std::unique_ptr<ImportSession> Start(Settings settings);

  // Performs the import run, reporting to `events`; when it ends, done or
  // failed, lets go of the folder's lock, the files' locks and the database,
  // so that another run (a scheduled one, say) may start while the window
  // stays open. Then, when the settings ask for it (compactAfterRun),
  // compacts the exchange files if no other program has them open (see
  // CompactExchangeFilesWhenAlone). Throws Failure when the
  // run ends with an error. Call it once.
  void Run(RunEvents& events);

  // The settings start-up read.
  const Settings& Config() const;

 private:
  ImportSession();
  std::unique_ptr<ExchangeAndTarget> opened_;  // until the run ends
  std::optional<Settings> settings_;
};

// The settings of `session` once it holds a started session, null before
// (see RecordedJob). `session` must outlive what this returns.
std::function<const Settings*()> SettingsOnceStarted(const std::unique_ptr<ImportSession>& session);

}  // namespace paytrans
