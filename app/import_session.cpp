#include "app/import_session.h"

#include "import/import_run.h"
#include "startup/exchange_and_target.h"
#include "startup/settings.h"

namespace paytrans {

ImportSession::ImportSession() = default;
ImportSession::~ImportSession() = default;

std::unique_ptr<ImportSession> ImportSession::Start(const std::optional<std::filesystem::path>& configFile) {
  std::unique_ptr<ImportSession> session(new ImportSession());
  session->opened_ = ExchangeAndTarget::Create(LoadSettings(configFile));
  return session;
}

const Settings& ImportSession::Config() const { return opened_->Config(); }

void ImportSession::Run(RunEvents& events) { Import(opened_->Exchange(), opened_->Target(), events); }

}  // namespace paytrans
