#pragma once

#include "base/value.h"
#include "demo/demo_documents.h"

namespace paytrans::test_support {

// A cheque header as the producer writes one, passing every check against
// demo/demo_rows.sql: demo::OrdinaryHeader's document with PROGINDEX 64,
// PERIOD `period` (a month number as text, or anything else a test needs
// there), TRUSTNUMBE 17 and no recipient (INNPOLUCH and RS empty).
demo::Fields Cheque(int id, int docNumber = 1, double summa = 100, const char* note = "Чек", Value period = "3");

}  // namespace paytrans::test_support
