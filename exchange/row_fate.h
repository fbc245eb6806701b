#pragma once

// What becomes of a row of the exchange tables after validation: the one
// place that decides it, for the transfer, the clean-up, the run's summary
// and the rows the journal marks deleted.

#include <cstddef>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"

namespace paytrans {

enum class RowFate {
  kTransferred,    // goes to the target, and is marked deleted in its file
  kKeptWithError,  // stays in its file with its ERROR, for a later run
  kOrphan,         // a line whose header is gone: marked deleted
};

// A header goes over when its ERROR is empty; it stays otherwise.
RowFate HeaderFate(const CaptionTable& caption, std::size_t row);

// A line goes over when its own ERROR is empty and its header goes over; a
// line whose header is missing is an orphan, whatever its ERROR; any other
// stays.
RowFate LineFate(HeaderState header, bool errorEmpty);

// The fate of the live line `row` of `detail`, by its
// RECORDIND's header in `caption`. An empty RECORDIND throws Failure
// ("Invalid variant type conversion: detail.DBF, row N, field RECORDIND").
RowFate LineFate(CaptionTable& caption, const DetailTable& detail, std::size_t row);

}  // namespace paytrans
