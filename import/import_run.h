#pragma once

#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "import/run_context.h"
#include "import/run_observer.h"

namespace paytrans {

// One import run over the data module's exchange tables and target
// database: the preparation, the passes, and the end ("Готово!!!" with the
// button enabled). Throws Failure when the run ends with an error; the end
// step then does not happen.
void Import(ExchangeTables& exchange, FbConnection& target, RunContext& context, RunObserver& observer);

}  // namespace paytrans
