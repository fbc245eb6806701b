#include "import/import_run.h"

#include "base/crash_point.h"
#include "base/failure.h"
#include "exchange/run_journal.h"
#include "import/clean_up_exchange.h"
#include "import/id_offsets.h"
#include "import/preparation.h"
#include "import/regional_settings.h"
#include "import/run_summary.h"
#include "import/transfer_headers.h"
#include "import/transfer_lines.h"
#include "import/validate_headers.h"
#include "import/validate_lines.h"
#include "target/reference_checks.h"
#include "target/target_reader.h"
#include "target/target_writer.h"

namespace paytrans {

namespace {

// The row whose presence in the target shows that the run's commit
// happened: the first header the transfer appends, as written by the run's
// own transaction.
std::optional<RunJournal::Marker> FirstAppendedHeader(const CaptionTable& caption, const TargetWriter& writer) {
  const DbfTable& table = caption.Table();
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    if (!table.IsDeleted(row) && caption.ErrorIsEmpty(row))
      return RunJournal::Marker{"FACIALFINCAPTION", table.Get(row, caption.Columns().id).ToFloat(),
                                writer.TransactionNumber()};
  }
  return std::nullopt;
}

}  // namespace

RunContext Import(ExchangeTables& exchange, FbConnection& targetDatabase, RunEvents& events) {
  const RegionalSettings regional = RegionalSettings::FromEnvironment();

  // Everything up to the commit works on the tables in memory and on an
  // uncommitted transaction, so a failure leaves files and target as they
  // were (the generator aside, which the engine never undoes).
  TargetReader target(targetDatabase);
  constexpr int kPasses = 6;
  RunContext context = PrepareRun(exchange, target, events);
  events.PassDone(1, kPasses);
  ReferenceChecks checks(target);
  const std::vector<Value> exchangeIds = HeaderIds(exchange.Caption());
  const std::uint32_t lastHeaderId = ValidateHeaders(exchange.Caption(), checks, context);
  // Line IDs go above the headers' new IDs as well.
  context.lineIdOffset = RaisedOffset(context.lineIdOffset, lastHeaderId);
  events.PassDone(2, kPasses);
  ValidateLines(exchange.Detail(), exchange.DetailColumn(), exchange.Caption(), checks, context);
  events.PassDone(3, kPasses);
  events.DocumentsChecked(SummarizeRun(exchange, exchangeIds));
  CrashPoint(CrashAt::kValidated);

  TargetWriter writer(targetDatabase);
  RunJournal journal(exchange.Folder());
  try {
    TransferHeaders(exchange.Caption(), writer, context, regional);
    events.PassDone(4, kPasses);
    TransferLines(exchange.Detail(), exchange.DetailColumn(), exchange.Caption(), writer, context, regional);
    // The writer appends its last rows meanwhile: the rows are in its hands,
    // the tables are no longer needed for them.
    const auto marker = FirstAppendedHeader(exchange.Caption(), writer);
    CleanUpExchange(exchange);
    journal.Stage(exchange, marker);
    writer.Finish();
    // Another program may have written the files meanwhile: appended rows
    // are kept when the files are replaced, any other change ends the run.
    journal.CheckExchangeFiles();
  } catch (...) {
    // Nothing is committed, so nothing staged may stay. If the database
    // refuses a row given before the failure, that refusal came first.
    try {
      journal.Discard();
    } catch (const Failure&) {
      // Without its journal, what is left is dropped by the next start.
    }
    writer.Finish();
    throw;
  }
  events.PassDone(5, kPasses);
  // If the commit fails, the journal stays: the next start asks the target
  // whether the commit happened after all and finishes or undoes the run.
  writer.Commit();
  CrashPoint(CrashAt::kCommitted);
  // The replacement locks each file again, after the run's own lock.
  exchange.Unlock();
  journal.Complete();
  events.PassDone(kPasses, kPasses);
  return context;
}

}  // namespace paytrans
