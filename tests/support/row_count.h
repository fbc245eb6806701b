#pragma once

#include <cstdint>
#include <string>

#include "firebird/fb_connection.h"

namespace paytrans::test_support {

// The number of rows of `table`, read in a snapshot transaction of its own;
// throws std::bad_variant_access should COUNT(*) not come back as an integer.
std::int64_t CountRows(FbConnection& connection, const std::string& table);

}  // namespace paytrans::test_support
