#pragma once

#include <cstdint>
#include <vector>

#include "exchange/caption_table.h"
#include "import/creation_time.h"
#include "import/regional_settings.h"
#include "import/run_context.h"
#include "target_database/target_writer.h"

namespace paytrans {

// Header transfer: appends a live header whose ERROR is empty as one
// FACIALFINCAPTION row in the ordinary or the cheque layout (see
// IsChequeHeader), with a creation time of its own. Writes nothing into the
// exchange tables. A cheque header whose PERIOD is empty or does not read as
// a number in the regional settings throws Failure ("Invalid variant type
// conversion"); a row the target refuses throws the database's Failure.
// Keeps references to all it is given.
class HeaderTransfer {
 public:
  HeaderTransfer(CaptionTable& caption, TargetWriter& writer, const RunContext& context,
                 const RegionalSettings& regional);

  // Appends the header in `row` if it goes over; does nothing otherwise.
  void Append(std::size_t row);

  // The IDs of the rows appended, in order: the rows whose presence in the
  // target shows that the run's commit happened.
  const std::vector<std::int64_t>& Appended() const { return appended_; }

 private:
  CaptionTable& caption_;
  TargetWriter& writer_;
  const RunContext& context_;
  const RegionalSettings& regional_;
  CreationClock clock_;
  std::string file_;
  std::vector<std::int64_t> appended_;
};

}  // namespace paytrans
