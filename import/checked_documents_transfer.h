#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "exchange/exchange_tables.h"
#include "import/regional_settings.h"
#include "import/run_context.h"
#include "target_database/reference_checks.h"
#include "target_database/target_writer.h"

namespace paytrans {

// What the line checks with the documents' transfer leave.
struct CheckedTransfer {
  std::vector<std::int64_t> headerIds;  // of the rows appended, in the order given (see HeaderTransfer)
  std::vector<std::int64_t> lineIds;
  // The transfer's failure (a row the target refused, a cell that cannot be
  // read), if any: no row was given after it. The caller throws it once the
  // checks are reported, as it would have come after them.
  std::exception_ptr failure;
};

// Validates the lines (ValidateLines, with `followers`) and appends to
// `writer` meanwhile every document the checks leave whole: after each step
// of kLinesPerStep rows of detail.DBF, the headers whose lines are all
// checked go over (HeaderTransfer), in caption order, then their lines and
// the lines of no header checked in that step (LineTransfer), in detail
// order. So a document goes over once its header and all its lines are
// checked, wherever its lines lie, and which rows go over is what the checks
// decide with or without the overlap: each document goes whole or stays
// whole. A Failure of the checks propagates (nothing is committed; the
// checks' failure comes before any failure of the transfer). After a
// failure of the transfer the checks go on to their end and no further row
// is given. `betweenSteps` runs after each step and may throw to end the run.
// When a line's RECORDIND cannot be renumbered (the checks will fail), the
// lines are all checked before any row is given.
CheckedTransfer CheckLinesAndTransfer(ExchangeTables& exchange, ReferenceChecks& checks, const RunContext& context,
                                      const std::map<std::size_t, std::int64_t>& followers, TargetWriter& writer,
                                      const RegionalSettings& regional, const std::function<void()>& betweenSteps);

// Rows of detail.DBF checked between two hand-overs to the writer: enough to
// keep the server's blocks of rows full, few enough for the writer to start
// early.
inline constexpr std::size_t kLinesPerStep = 4096;

}  // namespace paytrans
