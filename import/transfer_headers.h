#pragma once

#include <cstdint>
#include <vector>

#include "exchange/caption_table.h"
#include "import/regional_settings.h"
#include "import/run_context.h"
#include "target_database/target_writer.h"

namespace paytrans {

// Header transfer: appends every live header whose ERROR is empty, in table
// order, as one FACIALFINCAPTION row in the ordinary or the cheque layout
// (see IsChequeHeader), with a creation time of its own. Writes nothing into
// the exchange tables. A cheque header whose PERIOD is empty or does not
// read as a number in the regional settings throws Failure ("Invalid variant
// type conversion"); a row the target refuses throws the database's Failure.
// Returns the IDs of the rows it appends, in order: the rows whose presence in
// the target shows that the run's commit happened.
std::vector<std::int64_t> TransferHeaders(CaptionTable& caption, TargetWriter& writer, const RunContext& context,
                                          const RegionalSettings& regional);

}  // namespace paytrans
