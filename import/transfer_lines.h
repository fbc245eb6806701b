#pragma once

#include <cstdint>
#include <vector>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"
#include "import/creation_time.h"
#include "import/regional_settings.h"
#include "import/run_context.h"
#include "target_database/target_writer.h"

namespace paytrans {

// Line transfer: appends a live line whose fate is kTransferred (its own
// ERROR empty, its header valid; see LineFate) as one FACIALFINDETAIL row,
// with a creation time of its own. Writes nothing into the exchange tables.
// An empty RECORDIND throws Failure ("Invalid variant type conversion")
// whatever the line's ERROR holds; a row the target refuses throws the
// database's Failure. Keeps references to all it is given.
class LineTransfer {
 public:
  LineTransfer(const DetailTable& detail, CaptionTable& caption, TargetWriter& writer, const RunContext& context,
               const RegionalSettings& regional);

  // Appends the line in `row` if it goes over; does nothing otherwise.
  void Append(std::size_t row);

  // The IDs of the rows appended, in order.
  const std::vector<std::int64_t>& Appended() const { return appended_; }

 private:
  const DetailTable& detail_;
  CaptionTable& caption_;
  TargetWriter& writer_;
  const RunContext& context_;
  CreationClock clock_;
  std::string file_;
  std::vector<std::int64_t> appended_;
};

}  // namespace paytrans
