#pragma once

// A run's row in PAYTRANS_RUN and its hold on the instance row: written in
// the run's own transaction, so that the row is there exactly when the
// run's appended rows are, and two runs into one database cannot both
// commit what each checked against the database as it was before the other.

#include <cstdint>
#include <string>

#include "firebird/fb_connection.h"
#include "firebird/fb_transaction.h"
#include "target_database/target_reader.h"

namespace paytrans {

// What a run records of itself in the target.
struct RunRow {
  std::string runId;           // NewIdentity()
  std::string exchangeFolder;  // as the settings give it
  std::int64_t transaction = 0;
  std::uint32_t documents = 0;
  std::string entries;  // EncodeRunEntries
};

// The instance row as `reader`'s snapshot shows it: the database's
// identity, and the count of runs, what a run saw of the database when it
// began its checks. Throws Failure with the engine's message (no such
// table).
struct InstanceRowSeen {
  std::string identity;
  std::int64_t runs = 0;
};
InstanceRowSeen InstanceSeen(TargetReader& reader);

// Whether PAYTRANS_RUN holds the row of the run `runId` in `reader`'s
// snapshot. Throws Failure with the engine's message.
bool RunRecorded(TargetReader& reader, const std::string& runId);

// In `transaction`, the run's own: inserts the run's row (the server's
// CURRENT_TIMESTAMP as its time, its file changes not finished), then takes
// the instance row with an update that does not wait and that finds it only
// while it still holds `runsSeen`. Throws Failure "Another paytrans run
// imported into the database ... This run imported nothing ..." when another
// run holds the row or committed since the run saw it, or with the engine's
// message.
void RecordRun(FbConnection& target, FbTransaction& transaction, const RunRow& row, std::int64_t runsSeen);

// Marks the run's file changes finished, in a transaction of its own.
// Throws Failure with the engine's message.
void MarkRunFilesFinished(FbConnection& target, const std::string& runId);

}  // namespace paytrans
