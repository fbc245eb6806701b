#pragma once

#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "import/run_context.h"
#include "import/run_events.h"

namespace paytrans {

// One import run over the exchange tables and the target database: the
// preparation, the validation and transfer passes, the clean-up, and the
// commit of the target rows tied to the changes made in place in the
// exchange files (see RunJournal). Reports RunStarted, PassDone and
// DocumentsChecked to `events`. Gives up the tables' locks at the end.
// Returns what the preparation fixed for the run. Throws Failure when the
// run ends with an error; nothing of it then stays in the exchange files or
// the target, but the advance of G_SHARED.
RunContext Import(ExchangeTables& exchange, FbConnection& target, RunEvents& events);

}  // namespace paytrans
