#include "import/import_run.h"

#include <map>
#include <optional>

#include "base/crash_point.h"
#include "base/failure.h"
#include "exchange/import_record.h"
#include "exchange/previous_runs.h"
#include "exchange/run_entries.h"
#include "exchange/run_journal.h"
#include "import/checked_documents_transfer.h"
#include "import/clean_up_exchange.h"
#include "import/duplicate_documents.h"
#include "import/regional_settings.h"
#include "import/run_summary.h"
#include "import/validation.h"
#include "platform/termination_signals.h"
#include "target_database/program_objects.h"
#include "target_database/reference_checks.h"
#include "target_database/run_row.h"
#include "target_database/target_reader.h"
#include "target_database/target_writer.h"

namespace paytrans {

namespace {

constexpr const char* kAskedToEnd = PAYTRANS_TEXT(
    "The run was stopped by signal %1 before its documents were added to the database. Nothing was changed.");

constexpr const char* kFilesNotFinished = PAYTRANS_TEXT(
    "The documents were added to the database, but the exchange files could not be finished: %1 The next start "
    "of paytrans finishes them.");

// Ends the run with Failure when a signal asked the program to end: until
// the commit nothing of the run stays behind.
void StopIfAskedToEnd() {
  if (const int signal = TerminationSignal()) throw Failure(Message::Of(kAskedToEnd, signal));
}

// The rows a run leaves out of its passes (see previous_runs.h).
struct LeftOut {
  std::vector<std::size_t> recalledHeaders;
  std::size_t recalledRows = 0;
  std::vector<std::size_t> heldBack;
  std::map<std::size_t, std::int64_t> followers;
};

// Marks the rows an earlier run imported and a producer brought back
// deleted again, lets the lines that came late for a header the last run
// imported follow it, and holds back the lines that may be waiting for
// their header.
LeftOut LeaveOut(ExchangeTables& exchange, const ImportRecord& previous, TargetReader& target) {
  LeftOut leftOut;
  leftOut.recalledHeaders = RecalledRows(exchange, previous, "caption");
  for (const std::size_t row : leftOut.recalledHeaders) exchange.Caption().Delete(row);
  const std::vector<std::size_t> recalledLines = RecalledRows(exchange, previous, "detail");
  for (const std::size_t row : recalledLines) exchange.Detail().Delete(row);
  leftOut.recalledRows = leftOut.recalledHeaders.size() + recalledLines.size();
  leftOut.followers = LinesThatFollow(exchange, previous, [&target](std::int64_t targetId, std::int64_t transaction) {
    return target.RecordVersion("FACIALFINCAPTION", static_cast<double>(targetId)) == transaction;
  });
  for (const auto& [row, targetId] : leftOut.followers)
    exchange.Caption().AddImportedHeader(static_cast<double>(targetId));
  leftOut.heldBack = LinesToHoldBack(exchange, previous, leftOut.followers);
  exchange.HoldBackLines(leftOut.heldBack);
  return leftOut;
}

}  // namespace

RunContext Import(ExchangeTables& exchange, FbConnection& targetDatabase, RunEvents& events,
                  const RunHistory& history) {
  const RegionalSettings regional = RegionalSettings::FromEnvironment();

  // Everything up to the commit works on the tables in memory and on an
  // uncommitted transaction, so a failure leaves files and target as they
  // were (the generator aside, which the engine never undoes).
  TargetReader target(targetDatabase);
  // What the run saw of the database's runs as its checks began: a run that
  // commits meanwhile makes this one fail before its commit.
  const InstanceRowSeen instance = history.inTarget ? InstanceSeen(target) : InstanceRowSeen{};
  const std::shared_ptr<const OpenedFolder> folder = exchange.OpenFolder();
  const ImportRecord previous = ReadImportRecord(*folder);
  CheckPreviousRenumbering(exchange, previous);
  const LeftOut leftOut = LeaveOut(exchange, previous, target);
  const SentAgainCheck sentAgain = CheckDocumentsSentAgain(exchange, target, history.years);
  // The IDs as the producer wrote them, before validation renumbers them.
  const std::vector<Value> exchangeIds = HeaderIds(exchange.Caption());
  ReferenceChecks checks(target);
  const RunContext context = ValidateRunHeaders(exchange, target, checks, events).context;

  StopIfAskedToEnd();
  // The documents the line checks leave whole go to the writer while the
  // other lines are still checked. Until the commit nothing of it is kept:
  // a failure of the checks ends the run with the writer's rows undone.
  TargetWriter writer(targetDatabase);
  CheckedTransfer transferred =
      CheckLinesAndTransfer(exchange, checks, context, leftOut.followers, writer, regional, StopIfAskedToEnd);
  events.PassDone(kPassLinesChecked, kRunPasses);
  RunSummary summary = SummarizeRun(exchange, exchangeIds);
  NameEarlierImports(exchange.Caption(), sentAgain.duplicates, summary);
  AddHeldBackLines(exchange, leftOut.heldBack, summary);
  NameRecipients(target, summary);
  summary.linesHeldBack = leftOut.heldBack.size();
  summary.recalledRowsDeleted = leftOut.recalledRows;
  events.DocumentsChecked(summary);
  CrashPoint(CrashAt::kValidated);

  StopIfAskedToEnd();
  RunJournal journal(folder);
  std::optional<RunRow> runRow;
  try {
    if (transferred.failure) std::rethrow_exception(transferred.failure);
    RecordImportedDocuments(sentAgain, exchange.Caption(), writer);
    JournalRecord record;
    record.headerIds = std::move(transferred.headerIds);
    events.PassDone(kPassHeadersSent, kRunPasses);
    record.lineIds = std::move(transferred.lineIds);
    StopIfAskedToEnd();
    // The writer appends its last rows meanwhile: the rows are in its hands,
    // the tables are no longer needed for them.
    record.transaction = writer.TransactionNumber();
    record.database = {targetDatabase.Database(), target.DatabaseCreated()};
    CleanUpExchange(exchange);
    record.files = exchange.Changes();
    record.importRecord = EncodeImportRecord(
        WithRun(previous, RecordOfRun(exchange, record.transaction, leftOut.recalledHeaders, leftOut.heldBack)));
    if (history.inTarget) {
      const std::vector<RunEntry> entries = EntriesOfRun(exchange, leftOut.recalledHeaders);
      runRow = RunRow{NewIdentity(), history.exchangeFolder, record.transaction,
                      static_cast<std::uint32_t>(entries.size()), EncodeRunEntries(entries)};
      // The journal names the run and the database: the next start asks the
      // target whether the run is there, whatever else the journal says.
      record.instance = instance.identity;
      record.runId = runRow->runId;
    }
    journal.Write(std::move(record));
    writer.Finish();
    // The run's row goes in with its appended rows, and the instance row is
    // taken without waiting: of two runs into one database only one commits.
    if (runRow) RecordRun(targetDatabase, writer.Transaction(), *runRow, instance.runs);
    // Another program may have written the files meanwhile: rows appended
    // after the ones read are no concern of the run, any other change ends it.
    exchange.CheckUnchanged();
    StopIfAskedToEnd();
  } catch (...) {
    // Nothing is committed, and the files are untouched: the journal goes.
    // If the database refuses a row given before the failure, that refusal
    // came first.
    try {
      journal.Discard();
    } catch (const Failure&) {
      // A journal left behind is dropped by the next start, which finds the
      // run's rows missing from the target.
    }
    writer.Finish();
    throw;
  }
  events.PassDone(kPassLinesSent, kRunPasses);
  // If the commit fails, the journal stays: the next start asks the target
  // whether the commit happened after all and finishes or drops the run.
  writer.Commit();
  try {
    journal.MarkCommitted();
    CrashPoint(CrashAt::kCommitted);
    journal.Apply(exchange.Locks());
  } catch (const Failure& failure) {
    throw Failure(Message::Of(kFilesNotFinished, failure.Text()), FailureKind::kAfterCommit);
  }
  try {
    if (runRow) MarkRunFilesFinished(targetDatabase, runRow->runId);
  } catch (const Failure&) {
    // The files are finished; the run's row says so at the next start, which
    // finds every row of the run as written.
  }
  exchange.Release();
  events.PassDone(kPassFinished, kRunPasses);
  return context;
}

}  // namespace paytrans
