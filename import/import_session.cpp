/*
 * Start loads the settings, builds the data module from them and creates a default run context;
 * Run dereferences both and hands them to Import, so it needs a session that Start returned.
 */
#include "import/import_session.h"

#include "data/data_module.h"
#include "data/settings.h"
#include "import/import_run.h"
#include "import/run_context.h"

namespace paytrans {

ImportSession::ImportSession() = default;
ImportSession::~ImportSession() = default;

std::unique_ptr<ImportSession> ImportSession::Start(const std::optional<std::filesystem::path>& configFile) {
  std::unique_ptr<ImportSession> session(new ImportSession());
  session->dataModule_ = DataModule::Create(LoadSettings(configFile));
  session->context_ = std::make_unique<RunContext>();
  return session;
}

void ImportSession::Run(RunObserver& observer) { Import(*dataModule_, *context_, observer); }

}  // namespace paytrans
