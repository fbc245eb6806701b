#pragma once

// The rows a writer has given the engine whose refusal may still come back,
// and the message that blames a refused one.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "base/failure.h"
#include "firebird/statement_queue.h"
#include "target_database/row_refusal.h"

namespace paytrans {

// Keeps the last `capacity` rows given, each with its table, the names of the
// columns its values go to and where it came from. Rows are numbered from 0
// in the order given, as the statement queue tags them. The table and column
// names a row is added with must outlive this.
class GivenRows {
 public:
  explicit GivenRows(std::size_t capacity) : capacity_(capacity) {}

  // Keeps one more row; returns its number. The oldest row kept goes when
  // more than `capacity` are.
  std::size_t Add(const std::string& table, const std::vector<std::string>& columns, RowOrigin origin);

  // The Failure that tells of `refusal`: for a row still kept whose origin is
  // known, RowRefusal with its table, its origin and the column the engine's
  // message names, keeping the engine's text; otherwise the engine's message
  // alone.
  Failure Blame(const RowRefused& refusal) const;

 private:
  struct Row {
    const std::string* table;
    const std::vector<std::string>* columns;
    RowOrigin origin;
  };

  std::size_t capacity_;
  std::deque<Row> rows_;
  std::size_t first_ = 0;  // the number of rows_.front()
};

}  // namespace paytrans
