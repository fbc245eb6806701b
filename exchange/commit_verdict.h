#pragma once

// Whether the commit of a run interrupted before its journal recorded it
// happened, judged from what the target shows.

#include <cstddef>
#include <string>

#include "exchange/journal_format.h"

namespace paytrans {

// What the target shows of an interrupted run.
struct CommitEvidence {
  bool transactionActive = false;  // MON$TRANSACTIONS still lists the run's transaction
  DatabaseIdentity database;       // the database the settings name now
  std::size_t rowsByTheRun = 0;    // the run's rows in the target, as its transaction wrote them
  std::size_t rowsByOthers = 0;    // rows with the run's IDs written or changed by other transactions
  // For a run that keeps its record in the target (JournalRecord::runId):
  // whether PAYTRANS_RUN holds the run's row, and the instance identity of
  // the database the settings name now.
  bool runRecorded = false;
  std::string instance = {};
};

enum class CommitVerdict {
  kCommitted,      // the changes of the journal are to be made
  kNotCommitted,   // the journal is to be dropped: the exchange files were never touched
  kStillOpen,      // the transaction has not ended yet: ask again later
  kOtherDatabase,  // the settings name another database (or a restored one) than the run wrote
  kCannotTell,     // rows with the run's IDs, none written by it: a person must decide
};

// A run that appends no row commits nothing that could be lost: its
// journal's changes are made.
CommitVerdict JudgeCommit(const JournalRecord& record, const CommitEvidence& evidence);

}  // namespace paytrans
