#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "exchange/exchange_table.h"

namespace paytrans {

// The rejection text for a row whose text cannot reach the target: the first
// of `columns` (text columns of `table`, in the order given) whose text in `row`
// holds a character that Windows-1251, the character set texts travel to the
// target in, does not have (a CP866 box-drawing character, say, or the byte
// 0x98 of a Windows-1251 file) gives "Недопустимый символ в поле <NAME>".
// Empty when every text fits.
std::string UnsendableTextError(const ExchangeTable& table, std::size_t row,
                                std::initializer_list<std::size_t> columns);

}  // namespace paytrans
