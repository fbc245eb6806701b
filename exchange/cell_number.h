#pragma once

#include <cstddef>
#include <cstdint>

#include "base/failure.h"
#include "exchange/exchange_table.h"

namespace paytrans {

// The Failure of a value that does not convert, at a cell of an exchange
// table: "Invalid variant type conversion: caption.DBF, row 3, field PERIOD"
// (rows counted from 1).
Failure ConversionFailureAt(const ExchangeTable& table, std::size_t row, std::size_t column);

// Whether `failure` is the bare conversion failure, which knows no place.
bool IsBareConversionFailure(const Failure& failure);

// `read` applied to the value of the cell; a bare conversion failure from
// it becomes ConversionFailureAt the cell, any other failure goes on as it is.
template <typename Read>
auto ReadCell(const ExchangeTable& table, std::size_t row, std::size_t column, Read&& read) {
  try {
    return read(table.Get(row, column));
  } catch (const Failure& failure) {
    if (IsBareConversionFailure(failure)) throw ConversionFailureAt(table, row, column);
    throw;
  }
}

// The cell's value as Value::ToFloat and Value::ToInteger give it, with the
// cell's place in the failure.
double CellFloat(const ExchangeTable& table, std::size_t row, std::size_t column);
std::int64_t CellInteger(const ExchangeTable& table, std::size_t row, std::size_t column);

}  // namespace paytrans
