#include "import/import_run.h"

#include "base/crash_point.h"
#include "target/reference_checks.h"
#include "exchange/run_journal.h"
#include "target/target_reader.h"
#include "target/target_writer.h"
#include "import/clean_up_exchange.h"
#include "import/preparation.h"
#include "import/regional_settings.h"
#include "import/transfer_headers.h"
#include "import/transfer_lines.h"
#include "import/validate_headers.h"
#include "import/validate_lines.h"

namespace paytrans {

namespace {

// The row whose presence in the target shows that the run's commit
// happened: the first header the transfer appends.
std::optional<RunJournal::Marker> FirstAppendedHeader(const CaptionTable& caption) {
  const DbfTable& table = caption.Table();
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    if (!table.IsDeleted(row) && caption.ErrorIsEmpty(row))
      return RunJournal::Marker{"FACIALFINCAPTION", table.Get(row, caption.Columns().id).ToFloat()};
  }
  return std::nullopt;
}

}  // namespace

void Import(ExchangeTables& exchange, FbConnection& targetDatabase, RunContext& context, RunObserver& observer) {
  const RegionalSettings regional = RegionalSettings::FromEnvironment();

  // Everything up to the commit works on the tables in memory and on an
  // uncommitted transaction, so a failure leaves files and target as they
  // were (the generator aside, which the engine never undoes).
  TargetReader target(targetDatabase);
  constexpr int kSteps = 6;
  PrepareRun(exchange, target, context, observer);
  observer.Progress(1, kSteps);
  ReferenceChecks checks(target);
  ValidateHeaders(exchange.Caption(), checks, context);
  observer.Progress(2, kSteps);
  ValidateLines(exchange.Detail(), exchange.DetailColumn(), exchange.Caption(), checks, context);
  observer.Progress(3, kSteps);
  CrashPoint(CrashAt::kValidated);

  TargetWriter writer(targetDatabase);
  RunJournal journal(exchange.Folder());
  try {
    TransferHeaders(exchange.Caption(), writer, context, regional);
    observer.Progress(4, kSteps);
    TransferLines(exchange.Detail(), exchange.DetailColumn(), exchange.Caption(), writer, context, regional);
    // The writer appends its last rows meanwhile: the rows are in its hands,
    // the tables are no longer needed for them.
    const auto marker = FirstAppendedHeader(exchange.Caption());
    CleanUpExchange(exchange);
    journal.Stage(exchange, marker);
    writer.Finish();
  } catch (...) {
    // Nothing is committed, so nothing staged may stay. If the database
    // refuses a row given before the failure, that refusal came first.
    journal.Discard();
    writer.Finish();
    throw;
  }
  observer.Progress(5, kSteps);
  // If the commit fails, the journal stays: the next start asks the target
  // whether the commit happened after all and finishes or undoes the run.
  writer.Commit();
  CrashPoint(CrashAt::kCommitted);
  journal.Complete();
  observer.Progress(kSteps, kSteps);

  observer.SetStatus(kStatusDone);
  observer.SetButtonEnabled(true);
}

}  // namespace paytrans
