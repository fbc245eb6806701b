#include "app/import_session.h"

#include <exception>
#include <iostream>

#include "import/import_run.h"
#include "platform/termination_signals.h"
#include "platform/utf8_path.h"
#include "presentation/error_text.h"
#include "startup/exchange_and_target.h"
#include "startup/exchange_compaction.h"
#include "startup/settings.h"

namespace paytrans {

ImportSession::ImportSession() = default;
ImportSession::~ImportSession() = default;

std::unique_ptr<ImportSession> ImportSession::Start(const std::optional<std::filesystem::path>& configFile) {
  return Start(LoadSettings(configFile));
}

std::unique_ptr<ImportSession> ImportSession::Start(Settings settings) {
  std::unique_ptr<ImportSession> session(new ImportSession());
  session->settings_ = std::move(settings);
  session->opened_ = ExchangeAndTarget::Create(*session->settings_);
  // Taken over once the target is open, from the Firebird client's handlers,
  // which are in place by then: a run asked to end stops before its commit.
  CatchTerminationSignals();
  return session;
}

const Settings& ImportSession::Config() const { return *settings_; }

std::function<const Settings*()> SettingsOnceStarted(const std::unique_ptr<ImportSession>& session) {
  return [&session]() -> const Settings* { return session ? &session->Config() : nullptr; };
}

void ImportSession::Run(RunEvents& events) {
  try {
    RunHistory history;
    history.inTarget = !settings_->historyInFolder;
    history.exchangeFolder =
        settings_->exchangeFolderName.empty() ? Utf8FromPath(settings_->exchangeFolder) : settings_->exchangeFolderName;
    history.years = settings_->historyYears;
    Import(opened_->Exchange(), opened_->Target(), events, history);
  } catch (...) {
    opened_.reset();
    throw;
  }
  opened_.reset();
  // The run is done and everything let go. Where the settings ask for it,
  // the files shrink by the rows it marked deleted while no other program
  // has them open. A compaction that fails changes nothing the run did: the
  // journal finishes it at the next start.
  if (!settings_->compactAfterRun) return;
  try {
    if (TerminationSignal() == 0) CompactExchangeFilesWhenAlone(*settings_);
  } catch (const std::exception& e) {
    std::cerr << "paytrans: " << LocalizedMessage(e) << std::endl;
  }
}

}  // namespace paytrans
