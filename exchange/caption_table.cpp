#include "exchange/caption_table.h"

#include "exchange/error_field.h"

namespace paytrans {

CaptionTable::CaptionTable(DbfTable table)
    : ExchangeTable(std::move(table)), columns_(CaptionColumns::Resolve(table_)) {}

void CaptionTable::SetId(std::size_t row, const Value& id) {
  table_.Set(row, columns_.id, id);
  indexValid_ = false;
}

void CaptionTable::Delete(std::size_t row) {
  table_.Delete(row);
  indexValid_ = false;
}

bool CaptionTable::ErrorIsEmpty(std::size_t row) const { return table_.IsEmptyText(row, columns_.error); }

void CaptionTable::MarkHeaderError(const std::string& errorText, double headerId) {
  const auto row = FindHeader(headerId);
  if (row && ErrorIsEmpty(*row)) WriteErrorText(*this, *row, columns_.error, errorText);
}

HeaderState CaptionTable::HeaderStateOf(double headerId) {
  const auto row = FindHeader(headerId);
  if (!row) return importedHeaders_.count(headerId) ? HeaderState::kValid : HeaderState::kMissing;
  return ErrorIsEmpty(*row) ? HeaderState::kValid : HeaderState::kRejected;
}

std::optional<std::size_t> CaptionTable::FindHeader(double headerId) {
  if (!indexValid_) RebuildIndex();
  const auto it = firstRowById_.find(headerId);
  if (it == firstRowById_.end()) return std::nullopt;
  return it->second;
}

// The index is rebuilt lazily: the passes change IDs in one sweep and look
// headers up in the next, so one rebuild per sweep keeps the cost linear.
void CaptionTable::RebuildIndex() {
  firstRowById_.clear();
  firstRowById_.reserve(table_.RowCount());
  for (std::size_t row = 0; row < table_.RowCount(); ++row) {
    if (table_.IsDeleted(row)) continue;
    const Value id = table_.Get(row, columns_.id);
    if (id.IsNull()) continue;
    // A header ID that is not a number matches no search by number.
    if (id.IsText()) continue;
    firstRowById_.try_emplace(id.ToFloat(), row);
  }
  indexValid_ = true;
}

}  // namespace paytrans
