#pragma once

#include <cstddef>
#include <string_view>

#include "dbf/dbf_table.h"

namespace paytrans {

// Writes a rejection text into the ERROR field `field` of `row`, cut to the
// field's width in characters, as the producer's platform cuts a text longer
// than its field: an ERROR narrower than the program's texts still takes
// their beginning, and the run goes on.
void WriteErrorText(DbfTable& table, std::size_t row, std::size_t field, std::string_view text);

}  // namespace paytrans
