#pragma once

#include <string>
#include <vector>

namespace paytrans {

// Splits an SQL script into its statements at each ';' that is outside a
// quoted string, a quoted name and a comment ("-- ..." to the end of the line,
// "/* ... */"). Comments are dropped, each statement is trimmed, empty ones
// are left out. A last statement without ';' counts too.
std::vector<std::string> SplitSqlScript(const std::string& script);

}  // namespace paytrans
