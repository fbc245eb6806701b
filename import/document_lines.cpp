/*
 * Groups the lines of the detail table by header in one flat array, with a start offset for each
 * header. Find builds this in two passes, counting and then placing. Afterwards HeadersWholeBefore
 * gives out headers as checking moves down the table, and LinesOf collects the rows that go with
 * them.
 */
#include "import/document_lines.h"

#include <algorithm>

#include "base/failure.h"
#include "exchange/cell_number.h"
#include "import/id_offsets.h"

namespace paytrans {

namespace {

// The RECORDIND line validation will give the row, or none when it cannot be
// shifted or is empty.
std::optional<double> ShiftedReference(const DetailTable& detail, std::size_t row, const RunContext& context,
                                       const std::map<std::size_t, std::int64_t>& followers) {
  // A follower's target ID is already final, so it must not be shifted again.
  if (const auto follower = followers.find(row); follower != followers.end())
    return static_cast<double>(follower->second);
  const std::size_t column = detail.Columns().recordInd;
  try {
    const Value shifted = ReadCell(detail, row, column, [&](const Value& value) {
      // File and field stay empty because the message of a failure here is dropped below.
      return ShiftedLineValue(value, context.headerIdOffset, {{}, {}, row});
    });
    if (shifted.IsNull()) return std::nullopt;
    return shifted.ToFloat();
  } catch (const Failure&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<DocumentLines> DocumentLines::Find(CaptionTable& caption, const DetailTable& detail,
                                                 const RunContext& context,
                                                 const std::map<std::size_t, std::int64_t>& followers) {
  DocumentLines found;
  // Deleted rows are skipped below and so keep this mark.
  found.headerOfLine_.assign(detail.RowCount(), kDeadRow);
  std::vector<Row> count(caption.RowCount(), 0);
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    const auto reference = ShiftedReference(detail, row, context, followers);
    if (!reference) return std::nullopt;
    const auto header = caption.FindHeader(*reference);
    found.headerOfLine_[row] = header ? static_cast<Row>(*header) : kNoHeader;
    if (header) ++count[*header];
  }
  found.lineStart_.assign(caption.RowCount() + 1, 0);
  // Running totals: counts of 2, 0 and 1 give starts 0, 2, 2, 3. The extra last entry closes the
  // last group, so a header's lines always lie between its start and the next one.
  for (std::size_t header = 0; header < caption.RowCount(); ++header)
    found.lineStart_[header + 1] = found.lineStart_[header] + count[header];
  found.lines_.resize(found.lineStart_.back());
  // The next free place in each header's group. Rows are placed in ascending order, so every group
  // is in detail order.
  std::vector<Row> next(found.lineStart_.begin(), found.lineStart_.end() - 1);
  std::vector<Row> afterLast(caption.RowCount(), 0);
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    const Row header = found.headerOfLine_[row];
    if (header == kNoHeader || header == kDeadRow) continue;
    found.lines_[next[header]++] = static_cast<Row>(row);
    afterLast[header] = static_cast<Row>(row + 1);
  }
  // A header without lines keeps 0 and is therefore given out by the first call, whatever its end.
  for (std::size_t header = 0; header < caption.RowCount(); ++header)
    if (!caption.IsDeleted(header)) found.wholeAfter_.emplace_back(afterLast[header], static_cast<Row>(header));
  std::sort(found.wholeAfter_.begin(), found.wholeAfter_.end());
  return found;
}

std::vector<std::size_t> DocumentLines::HeadersWholeBefore(std::size_t end) {
  std::vector<std::size_t> headers;
  // The list is sorted by the row after the last line, so the loop can stop at the first header
  // that is not whole and resume there next time.
  for (; given_ < wholeAfter_.size() && wholeAfter_[given_].first <= end; ++given_)
    headers.push_back(wholeAfter_[given_].second);
  // The headers came in order of their last lines; callers get caption order.
  std::sort(headers.begin(), headers.end());
  return headers;
}

std::vector<std::size_t> DocumentLines::LinesOf(const std::vector<std::size_t>& headers, std::size_t begin,
                                                std::size_t end) const {
  std::vector<std::size_t> rows;
  for (const std::size_t header : headers)
    rows.insert(rows.end(), lines_.begin() + static_cast<std::ptrdiff_t>(lineStart_[header]),
                lines_.begin() + static_cast<std::ptrdiff_t>(lineStart_[header + 1]));
  for (std::size_t row = begin; row < end && row < headerOfLine_.size(); ++row)
    if (headerOfLine_[row] == kNoHeader) rows.push_back(row);
  // Lines of different documents may interleave, and those without a header were added last.
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace paytrans
