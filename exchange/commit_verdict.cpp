/*
 * Turns the evidence on an interrupted run into a verdict; the first test that holds decides, so
 * their order matters.
 */
#include "exchange/commit_verdict.h"

namespace paytrans {

CommitVerdict JudgeCommit(const JournalRecord& record, const CommitEvidence& evidence) {
  if (evidence.transactionActive) return CommitVerdict::kStillOpen;
  if (!(evidence.database == record.database)) return CommitVerdict::kOtherDatabase;
  if (record.headerIds.empty() && record.lineIds.empty()) return CommitVerdict::kCommitted;
  // One row by the run settles it, even when other transactions wrote rows with its IDs too.
  if (evidence.rowsByTheRun > 0) return CommitVerdict::kCommitted;
  if (evidence.rowsByOthers > 0) return CommitVerdict::kCannotTell;
  return CommitVerdict::kNotCommitted;
}

}  // namespace paytrans
