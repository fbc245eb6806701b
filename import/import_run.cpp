#include "import/import_run.h"

#include "data/reference_checks.h"
#include "data/target_reader.h"
#include "import/preparation.h"
#include "import/validate_headers.h"
#include "import/validate_lines.h"

namespace paytrans {

void Import(DataModule& dataModule, RunContext& context, RunObserver& observer) {
  ExchangeTables& exchange = dataModule.Exchange();
  TargetReader target(dataModule.Tolm());
  PrepareRun(exchange, target, context, observer);
  ReferenceChecks checks(target);
  ValidateHeaders(exchange.Caption(), checks, context);
  ValidateLines(exchange.Detail(), exchange.DetailColumn(), exchange.Caption(), checks, context);
  exchange.Save();
  observer.SetStatus(kStatusDone);
  observer.SetButtonEnabled(true);
}

}  // namespace paytrans
