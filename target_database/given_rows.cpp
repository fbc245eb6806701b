/*
 * Keeps a sliding window of the latest rows, so that a refusal that comes back late can be matched
 * to its row by number.
 */
#include "target_database/given_rows.h"

namespace paytrans {

std::size_t GivenRows::Add(const std::string& table, const std::vector<std::string>& columns, RowOrigin origin) {
  const std::size_t number = first_ + rows_.size();
  rows_.push_back(Row{&table, &columns, std::move(origin)});
  // With a capacity of 3, after five rows `first_` is 2 and rows 2 to 4 are kept.
  if (rows_.size() > capacity_) {
    rows_.pop_front();
    ++first_;
  }
  return number;
}

Failure GivenRows::Blame(const RowRefused& refusal) const {
  // The first test also keeps the unsigned subtraction from wrapping around.
  if (refusal.Tag() < first_ || refusal.Tag() - first_ >= rows_.size()) return Failure(refusal.Text());
  const Row& row = rows_[refusal.Tag() - first_];
  // A row of unknown origin keeps the engine's message as it is.
  if (row.origin.file.empty()) return Failure(refusal.Text());
  return Failure(RowRefusal(*row.table, row.origin, ColumnNamedIn(refusal.what(), *row.columns), refusal.Text()));
}

}  // namespace paytrans
