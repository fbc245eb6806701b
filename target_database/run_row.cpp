/*
 * Records a run in the target and uses the RUNS counter of the instance row to detect a rival run.
 * The count from InstanceSeen goes back into RecordRun as `runsSeen`, and the update there matches
 * only while the counter is unchanged. RecordRun leaves the commit to its caller, whereas
 * MarkRunFilesFinished commits a transaction of its own.
 */
#include "target_database/run_row.h"

#include "base/failure.h"
#include "firebird/fb_statement.h"

namespace paytrans {

namespace {

constexpr const char* kAnotherRun = PAYTRANS_TEXT(
    "Another paytrans run imported into the database %1 while this run checked its documents, or is committing "
    "now. This run imported nothing and changed nothing in the exchange files. Start paytrans again: it checks the "
    "documents against what the other run imported.");
constexpr const char* kAnotherRunSaid = PAYTRANS_TEXT("%1 (the database said: %2)");

}  // namespace

InstanceRowSeen InstanceSeen(TargetReader& reader) {
  const auto row = reader.Statement("SELECT INSTANCE_ID, RUNS FROM PAYTRANS_INSTANCE").FetchFirst({});
  // With no instance row the identity is empty and the count 0; RecordRun's update then finds no
  // row either and throws.
  if (!row) return {};
  return {(*row)[0].Text(), (*row)[1].ToInteger()};
}

bool RunRecorded(TargetReader& reader, const std::string& runId) {
  return reader.Statement("SELECT 1 FROM PAYTRANS_RUN WHERE RUN_ID = ?").FetchFirst({runId}).has_value();
}

void RecordRun(FbConnection& target, FbTransaction& transaction, const RunRow& row, std::int64_t runsSeen) {
  FbStatement insert(target, transaction,
                     "INSERT INTO PAYTRANS_RUN (RUN_ID, EXCHANGE_FOLDER, RUN_AT, RUN_TRANSACTION, FILES_FINISHED,"
                     " DOCUMENT_COUNT, DOCUMENTS) VALUES (?, ?, CURRENT_TIMESTAMP, ?, 0, ?, ?)");
  // The Null holds the place of DOCUMENTS, the parameter at index 4 counted from 0, and the pair
  // {4, row.entries} supplies its blob. Adding a parameter before it means changing that index
  // too.
  insert.ExecuteWithBlobs(
      {row.runId, row.exchangeFolder, row.transaction, static_cast<std::int64_t>(row.documents), Value::Null()},
      {{4, row.entries}});
  std::optional<std::vector<Value>> taken;
  try {
    // If the run saw 7, this sets 8 and returns it; if a rival has already committed 8, no row has
    // RUNS = 7.
    FbStatement take(target, transaction, "UPDATE PAYTRANS_INSTANCE SET RUNS = RUNS + 1 WHERE RUNS = ? RETURNING RUNS");
    taken = take.FetchFirst({runsSeen});
  } catch (const Failure& failure) {
    throw Failure(Message::Of(kAnotherRunSaid, Message::Of(kAnotherRun, target.Database()), failure.Text()));
  }
  // The run's inserted row is still pending in `transaction` at this point, so after a throw the
  // caller must not commit.
  if (!taken || taken->empty() || (*taken)[0].IsNull()) throw Failure(Message::Of(kAnotherRun, target.Database()));
}

void MarkRunFilesFinished(FbConnection& target, const std::string& runId) {
  // The run's own transaction must be committed before this, since its uncommitted row is
  // invisible to another transaction.
  FbTransaction transaction(target, TransactionKind::kWriteNoWait);
  FbStatement update(target, transaction, "UPDATE PAYTRANS_RUN SET FILES_FINISHED = 1 WHERE RUN_ID = ?");
  update.Execute({runId});
  transaction.Commit();
}

}  // namespace paytrans
