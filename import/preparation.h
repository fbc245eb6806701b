#pragma once

#include "exchange/exchange_tables.h"
#include "target/target_reader.h"
#include "import/run_context.h"
#include "import/run_observer.h"

namespace paytrans {

// The run's preparation, in this order: counts the exchange rows into
// recordTotal; advances G_SHARED by that count; shows "Ждите!!!" with the
// button disabled; resets the ID offsets; resolves the payment type, the two
// operation types, the accounting payment kind, the cheque destination
// account and constant 7; finds the ID offsets from the highest IDs of
// FACIALFINCAPTION and FACIALFINDETAIL. A missing operation type, or an
// empty ID or constant value where one is needed, throws Failure
// ("Invalid variant type conversion"). Changes no exchange or target row.
void PrepareRun(ExchangeTables& exchange, TargetReader& target, RunContext& context, RunObserver& observer);

}  // namespace paytrans
