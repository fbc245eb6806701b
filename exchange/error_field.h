#pragma once

#include <cstddef>
#include <string_view>

#include "exchange/exchange_table.h"

namespace paytrans {

// Writes a rejection text into the ERROR column `column` of `row`, cut to the
// field's width in characters, as the producer's platform cuts a text longer
// than its field: an ERROR narrower than the program's texts still takes
// their beginning, and the run goes on.
void WriteErrorText(ExchangeTable& table, std::size_t row, std::size_t column, std::string_view text);

}  // namespace paytrans
