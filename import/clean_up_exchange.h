#pragma once

#include "exchange/exchange_tables.h"

namespace paytrans {

// Whether the clean-up deletes a line: a line without an error whose header
// was transferred (status 1), and every line whose header is gone (-1).
bool LineIsDeleted(bool errorEmpty, int headerStatus);

// Clean-up: deletes the transferred lines and the orphan lines from
// detail.DBF, judging every line while all headers are still there, then
// the headers whose ERROR is empty from caption.DBF. Rejected documents stay.
void CleanUpExchange(ExchangeTables& exchange);

}  // namespace paytrans
