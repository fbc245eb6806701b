#pragma once

#include "exchange/exchange_tables.h"

namespace paytrans {

// Clean-up: deletes the transferred lines and the orphan lines from
// detail.DBF, judging every line while all headers are still there, then
// the transferred headers from caption.DBF (see RowFate). Rejected
// documents stay.
void CleanUpExchange(ExchangeTables& exchange);

}  // namespace paytrans
