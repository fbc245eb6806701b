#pragma once

#include <string>

#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "import/run_context.h"
#include "import/run_events.h"
#include "target_database/document_history.h"

namespace paytrans {

// Where a run keeps the record of what it imported.
struct RunHistory {
  // In the target, in PAYTRANS_RUN (the database prepared with paytrans
  // --prepare-database); false keeps only the exchange folder's record
  // (history = folder in the settings).
  bool inTarget = true;
  // The exchange folder's name as the settings give it, for the run's row.
  std::string exchangeFolder;
  // How many years of documents the duplicate check looks back.
  int years = kHistoryYears;
};

// One import run over the exchange tables and the target database: the
// preparation, the validation and transfer passes, the clean-up, and the
// commit of the target rows tied to the changes made in place in the
// exchange files (see RunJournal). Reports RunStarted, PassDone and
// DocumentsChecked to `events`. Gives up the tables' locks at the end.
// Returns what the preparation fixed for the run. Throws Failure when the
// run ends with an error; nothing of it then stays in the exchange files or
// the target, but the advance of G_SHARED. With `history.inTarget` the run
// writes its row into PAYTRANS_RUN in the transaction of its appended rows
// and takes the instance row before it commits (see RecordRun): a run that
// another run into the same database overtook fails then, nothing imported.
// A target that keeps the history of documents (see TargetDocumentHistory)
// rejects the documents it has imported within the last `history.years`
// years (see CheckDocumentsSentAgain), and the run records its own in its
// transaction.
RunContext Import(ExchangeTables& exchange, FbConnection& target, RunEvents& events, const RunHistory& history = {});

}  // namespace paytrans
