#pragma once

#include "exchange/exchange_tables.h"
#include "import/run_context.h"
#include "import/run_events.h"
#include "target_database/target_reader.h"

namespace paytrans {

// The run's preparation, in this order: counts the exchange rows into
// recordTotal; advances G_SHARED by that count; reports RunStarted; resolves
// the payment type, the two operation types, the accounting payment kind,
// the cheque destination account and constant 7; finds the ID offsets from
// the highest IDs of FACIALFINCAPTION and FACIALFINDETAIL. Returns what it
// found. A missing operation type, or an empty ID or constant value where one
// is needed, throws Failure ("Invalid variant type conversion"). Changes no
// exchange or target row.
RunContext PrepareRun(const ExchangeTables& exchange, TargetReader& target, RunEvents& events);

}  // namespace paytrans
