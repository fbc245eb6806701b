/*
 * Compares fixed-length table rows byte for byte, first to list what a run changes and later to
 * tell whether the file still holds those rows as read, as written, half written or altered by
 * another program.
 */
#include "exchange/row_changes.h"

namespace paytrans {

std::vector<RowChange> ChangedRows(std::string_view read, std::string_view finished, const DbfHeaderFacts& layout) {
  std::vector<RowChange> changes;
  for (std::uint32_t row = 0; row < layout.rowCount; ++row) {
    const auto at = static_cast<std::size_t>(DbfRowOffset(layout, row));
    const std::string_view before = read.substr(at, layout.recordLength);
    const std::string_view after = finished.substr(at, layout.recordLength);
    if (before != after) changes.push_back({row, before, after});
  }
  return changes;
}

RowNow JudgeRow(std::string_view now, const RowChange& change) {
  if (now.size() != change.asRead.size()) return RowNow::kChanged;
  if (now == change.asRead) return RowNow::kAsRead;
  if (now == change.asWritten) return RowNow::kAsWritten;
  // The two versions may mix in any pattern: with AAAA read and ABBA to write, ABAA is torn, while
  // ACAA is changed.
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i] != change.asRead[i] && now[i] != change.asWritten[i]) return RowNow::kChanged;
  return RowNow::kTorn;
}

bool KeepsLayout(std::string_view now, std::string_view read) {
  if (now.size() < read.size() || read.size() < kDbfHeaderSize) return false;
  const std::size_t countEnd = kDbfRowCountAt + kDbfRowCountSize;
  if (now.substr(0, kDbfUpdateDateAt) != read.substr(0, kDbfUpdateDateAt)) return false;
  if (now.substr(countEnd, read.size() - countEnd) != read.substr(countEnd)) return false;
  // Rows appended since are fine: a count gone from 10 to 12 passes, one fallen to 9 does not.
  return ReadDbfHeader(now).rowCount >= ReadDbfHeader(read).rowCount;
}

}  // namespace paytrans
