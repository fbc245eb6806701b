#pragma once

#include "exchange/exchange_columns.h"
#include "exchange/exchange_table.h"

namespace paytrans {

// detail.DBF, the documents' budget lines, each naming its header by
// RECORDIND.
class DetailTable : public ExchangeTable {
 public:
  // Takes the opened table; throws Failure when a needed field is missing.
  explicit DetailTable(DbfTable table) : ExchangeTable(std::move(table)), columns_(DetailColumns::Resolve(table_)) {}

  const DetailColumns& Columns() const { return columns_; }

  // Marks a line deleted.
  void Delete(std::size_t row) { table_.Delete(row); }

 private:
  DetailColumns columns_;
};

}  // namespace paytrans
