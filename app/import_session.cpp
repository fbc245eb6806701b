#include "app/import_session.h"

#include "startup/exchange_and_target.h"
#include "startup/settings.h"
#include "import/import_run.h"
#include "import/run_context.h"

namespace paytrans {

ImportSession::ImportSession() = default;
ImportSession::~ImportSession() = default;

std::unique_ptr<ImportSession> ImportSession::Start(const std::optional<std::filesystem::path>& configFile) {
  std::unique_ptr<ImportSession> session(new ImportSession());
  session->opened_ = ExchangeAndTarget::Create(LoadSettings(configFile));
  session->context_ = std::make_unique<RunContext>();
  return session;
}

void ImportSession::Run(RunObserver& observer) {
  Import(opened_->Exchange(), opened_->Target(), *context_, observer);
}

}  // namespace paytrans
