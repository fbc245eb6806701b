#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"
#include "import/run_context.h"

namespace paytrans {

// Which header of caption.DBF each line of detail.DBF belongs to, found
// before the lines are checked, so that a document can go to the target as
// soon as its header and every one of its lines are checked, wherever in
// detail.DBF its lines lie. A line belongs to the header that line
// validation will give it: the first live header whose ID equals the line's
// RECORDIND once shifted (or the target ID of a follower; see
// ValidateLines). A line that names no header of the table (an orphan, or a
// follower of a header an earlier run imported) depends on itself alone.
class DocumentLines {
 public:
  // For a caption whose headers are renumbered and a detail table whose
  // lines are not yet. None when some live line's RECORDIND cannot be
  // shifted: line validation then ends the run at that line or before it,
  // and nothing should go over before it does.
  static std::optional<DocumentLines> Find(CaptionTable& caption, const DetailTable& detail, const RunContext& context,
                                           const std::map<std::size_t, std::int64_t>& followers);

  // The live headers whose lines all lie in rows before `end` (every one
  // for end = the detail's row count), that an earlier call did not give;
  // in caption order. Calls must come with `end` never falling.
  std::vector<std::size_t> HeadersWholeBefore(std::size_t end);

  // The lines of these headers, and the lines in rows [begin, end) that
  // belong to no header: in detail order.
  std::vector<std::size_t> LinesOf(const std::vector<std::size_t>& headers, std::size_t begin, std::size_t end) const;

 private:
  // Rows are kept in 32 bits, as a dBase file counts them.
  using Row = std::uint32_t;
  static constexpr Row kNoHeader = static_cast<Row>(-1);
  static constexpr Row kDeadRow = static_cast<Row>(-2);

  DocumentLines() = default;

  std::vector<Row> headerOfLine_;  // by detail row: caption row, kNoHeader or kDeadRow
  std::vector<Row> lineStart_;     // by caption row: where its lines start in lines_; one more entry
  std::vector<Row> lines_;         // detail rows, grouped by header, each group in detail order
  // Live headers by the row after their last line (0 without lines), in
  // that order, caption order among equals; and how many were given.
  std::vector<std::pair<Row, Row>> wholeAfter_;
  std::size_t given_ = 0;
};

}  // namespace paytrans
