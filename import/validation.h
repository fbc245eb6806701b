#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "exchange/exchange_tables.h"
#include "import/run_context.h"
#include "import/run_events.h"
#include "target_database/reference_checks.h"
#include "target_database/target_reader.h"

namespace paytrans {

// The passes of a run, as PassDone counts them.
enum RunPass : int {
  kPassPrepared = 1,  // counted, G_SHARED advanced, the constants read
  kPassHeadersChecked = 2,
  kPassLinesChecked = 3,
  kPassHeadersSent = 4,
  kPassLinesSent = 5,
  kPassFinished = 6,  // committed and the exchange files changed
};
inline constexpr int kRunPasses = kPassFinished;

// What validation leaves for the transfer.
struct Validation {
  RunContext context;          // with lineIdOffset raised above the headers' new IDs
  std::uint32_t lastHeaderId;  // the highest new ID ValidateHeaders gave
};

// The first part of validation: PrepareRun, then ValidateHeaders against
// `checks`, the context's lineIdOffset raised above the headers' new IDs.
// Reports RunStarted and passes 1 and 2 to `events`. Throws Failure as those
// do. The lines are validated next (ValidateLines), at once or in steps.
Validation ValidateRunHeaders(ExchangeTables& exchange, TargetReader& target, ReferenceChecks& checks,
                              RunEvents& events);

// Validation whole, before anything goes to the target: PrepareRun, then ValidateHeaders and
// ValidateLines against ReferenceChecks read in `target`'s snapshot, the
// line IDs going above the headers' new IDs. Reports RunStarted and passes
// 1 to 3 to `events`. `followers` are the lines that follow a header an
// earlier run imported (see ValidateLines). Throws Failure as those do.
Validation ValidateExchange(ExchangeTables& exchange, TargetReader& target, RunEvents& events,
                            const std::map<std::size_t, std::int64_t>& followers = {});

}  // namespace paytrans
