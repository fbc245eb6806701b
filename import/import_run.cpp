#include "import/import_run.h"

#include "data/target_reader.h"
#include "import/preparation.h"

namespace paytrans {

void Import(DataModule& dataModule, RunContext& context, RunObserver& observer) {
  ExchangeTables& exchange = dataModule.Exchange();
  TargetReader target(dataModule.Tolm());
  PrepareRun(exchange, target, context, observer);
  observer.SetStatus(kStatusDone);
  observer.SetButtonEnabled(true);
}

}  // namespace paytrans
