#include "import/import_session.h"

#include "data/failure.h"

namespace paytrans {

class DataModule {};
struct RunContext {};

ImportSession::ImportSession() = default;
ImportSession::~ImportSession() = default;

std::unique_ptr<ImportSession> ImportSession::Start(const std::optional<std::filesystem::path>&) {
  return std::unique_ptr<ImportSession>(new ImportSession());
}

void ImportSession::Run(RunObserver& observer) {
  observer.SetStatus("Ждите!!!");
  observer.SetButtonEnabled(false);
  observer.SetStatus("Готово!!!");
  observer.SetButtonEnabled(true);
}

}  // namespace paytrans
