#pragma once

#include <cstdint>

#include "exchange/caption_table.h"
#include "import/run_context.h"
#include "target_database/reference_checks.h"

namespace paytrans {

// Header validation: walks caption.DBF once in table order. Every header
// gets its new ID (ID + headerIdOffset, see RenumberedHeaderId). A header
// without an error is then checked, in this order, for texts the target
// cannot take (SOURCEACC, INNKAZNA, INNPOLUCH, RS, NOTE, NDS, TAXNOTE; see
// UnsendableTextError), its facial account, its treasury account (INNKAZNA,
// SOURCEACC) and, unless it is a cheque header (see IsChequeHeader), its
// recipient's account (INNPOLUCH, RS). The first failed check writes its text
// into ERROR (cut to the field's width); a header that passes gets ACCAZNA,
// DESTACCOUN, PAYTYPE, OPERATYPE and BUHPAY. Returns the new ID of the
// header renumbered last (not the largest), 0 when there is none: line IDs
// must go above it. An empty or non-numeric ID or SOURCEFACI, an ID that is
// not a whole number or whose new ID does not fit 32 bits, throws Failure.
std::uint32_t ValidateHeaders(CaptionTable& caption, ReferenceChecks& checks, const RunContext& context);

}  // namespace paytrans
