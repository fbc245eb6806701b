#pragma once

#include "exchange/caption_table.h"
#include "target/reference_checks.h"
#include "import/run_context.h"

namespace paytrans {

// Header validation: walks caption.DBF once in table order. Every header
// gets its new ID (ID + headerIdOffset, rounded; kept in lastHeaderId).
// A header without an error is then checked, in this order, for its facial
// account, its treasury account (INNKAZNA, SOURCEACC) and, unless it is a
// cheque header (PROGINDEX 64), its recipient's account (INNPOLUCH, RS). The
// first failed check writes its text into ERROR; a header that passes gets
// ACCAZNA, DESTACCOUN, PAYTYPE, OPERATYPE and BUHPAY. At the end lineIdOffset
// is raised to lastHeaderId (the last header's new ID, not the largest).
// An empty or non-numeric ID or SOURCEFACI throws Failure.
void ValidateHeaders(CaptionTable& caption, ReferenceChecks& checks, RunContext& context);

}  // namespace paytrans
