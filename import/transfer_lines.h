#pragma once

#include <cstdint>
#include <vector>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"
#include "import/regional_settings.h"
#include "import/run_context.h"
#include "target_database/target_writer.h"

namespace paytrans {

// Line transfer: appends every live line whose fate is kTransferred (its own
// ERROR empty, its header valid; see LineFate) as one FACIALFINDETAIL row, in
// the physical order of detail.DBF, with a creation time of its own. Writes
// nothing into the exchange tables. An empty RECORDIND throws Failure
// ("Invalid variant type conversion") whatever the line's ERROR holds.
// Returns the IDs of the rows it appends, in order.
std::vector<std::int64_t> TransferLines(const DetailTable& detail, CaptionTable& caption, TargetWriter& writer,
                                        const RunContext& context, const RegionalSettings& regional);

}  // namespace paytrans
