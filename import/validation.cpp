/*
 * Runs the checks that precede the transfer and settles the ID offsets. Headers must be validated
 * before lines: the line offset depends on the last new header ID, and a rejected line looks for
 * its header under the renumbered ID.
 */
#include "import/validation.h"

#include "import/id_offsets.h"
#include "import/preparation.h"
#include "import/validate_headers.h"
#include "import/validate_lines.h"
#include "target_database/reference_checks.h"

namespace paytrans {

Validation ValidateRunHeaders(ExchangeTables& exchange, TargetReader& target, ReferenceChecks& checks,
                              RunEvents& events) {
  Validation validation{PrepareRun(exchange, target, events), 0};
  events.PassDone(kPassPrepared, kRunPasses);
  validation.lastHeaderId = ValidateHeaders(exchange.Caption(), checks, validation.context);
  // Line IDs go above the headers' new IDs as well.
  validation.context.lineIdOffset = RaisedOffset(validation.context.lineIdOffset, validation.lastHeaderId);
  events.PassDone(kPassHeadersChecked, kRunPasses);
  return validation;
}

Validation ValidateExchange(ExchangeTables& exchange, TargetReader& target, RunEvents& events,
                            const std::map<std::size_t, std::int64_t>& followers) {
  ReferenceChecks checks(target);
  const Validation validation = ValidateRunHeaders(exchange, target, checks, events);
  // Needs the context with the raised offset; with the one PrepareRun gave, new line IDs could
  // fall among the new header IDs.
  ValidateLines(exchange.Detail(), exchange.Caption(), checks, validation.context, followers);
  events.PassDone(kPassLinesChecked, kRunPasses);
  return validation;
}

}  // namespace paytrans
