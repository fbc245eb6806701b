#pragma once

#include "import/run_summary.h"

namespace paytrans::test_support {

// A run's summary of two documents, for the tests of what is shown and kept
// of a run: document 11 (exchange ID 1, new ID 901) imported, document 12
// (2, 902) rejected with the error 'Неверный "КЦСР", снова' that line 905
// (code SOURCEKCS 999) gave it, both of 14.12.2026, amount 100.5, recipient
// "7702000002, 40702810900000000001"; 1 document and 2 lines imported, 3
// orphan lines removed, one of them left as line 15 of detail.DBF row 7.
RunSummary TwoDocumentsSummary();

}  // namespace paytrans::test_support
