#pragma once

#include <cstdint>
#include <map>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"
#include "import/run_context.h"
#include "target_database/reference_checks.h"

namespace paytrans {

// Line validation: walks detail.DBF once in physical order. Every line gets
// ID + lineIdOffset and RECORDIND + headerIdOffset (see ShiftedLineValue; an
// empty ID stays empty), so it still names its renumbered header. A line
// without an error is checked for a NOTE the target cannot take (see
// UnsendableTextError), for its facial account ("Неверный Л.С."), then for
// its KVR, KESR, KVSR, KCSR and KFSR codes; the first check that fails writes
// its text into the line (cut to the field's width) and, through
// MarkHeaderError, into its header when the header's ERROR is empty, so that
// the document stays whole. A line that passes gets SURFINTYP, SURCMNSTP from
// its facial account and 0 in SOURCEFAC and SURFINSUR. An empty RECORDIND or
// SOURCEFACI, an ID or RECORDIND that is not a whole number or does not fit
// 32 bits once renumbered, or an empty code on a line whose facial account
// was found, throws Failure. A line in `followers` (row, and the target ID
// of the header an earlier run imported for it; see LinesThatFollow) gets
// that target ID as its RECORDIND instead.
void ValidateLines(DetailTable& detail, CaptionTable& caption, ReferenceChecks& checks, const RunContext& context,
                   const std::map<std::size_t, std::int64_t>& followers = {});

// The same for the rows from `begin` up to (not including) `end` alone:
// validating consecutive ranges one after the other validates the table.
void ValidateLines(DetailTable& detail, CaptionTable& caption, ReferenceChecks& checks, const RunContext& context,
                   const std::map<std::size_t, std::int64_t>& followers, std::size_t begin, std::size_t end);

}  // namespace paytrans
