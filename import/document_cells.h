#pragma once

#include <cstddef>
#include <string>

#include "base/value.h"
#include "exchange/exchange_table.h"

namespace paytrans {

// The cells of one document's row, read for the transfer. A cell the exchange
// file cannot give (asterisks where a number was too wide for its field, a
// text that is no number) fails with the file's row and field, followed by
// the document's number, so that the accountant finds the document in the
// producing program.
class DocumentCells {
 public:
  // `docNumber`: the DOCNUMBER of the row's document as text; empty when it
  // is not known, and the failure then names the row alone.
  DocumentCells(const ExchangeTable& table, std::size_t row, std::string docNumber)
      : table_(table), row_(row), docNumber_(std::move(docNumber)) {}

  // The cell's value, as ExchangeTable::Get reads it.
  Value Get(std::size_t column) const;

 private:
  const ExchangeTable& table_;
  std::size_t row_;
  std::string docNumber_;
};

}  // namespace paytrans
