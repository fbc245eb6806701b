#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace paytrans::demo {

// An exchange row given as field names and values.
using Fields = std::vector<std::pair<std::string, Value>>;

// A payment order that passes every check against demo/demo_rows.sql:
// facial account 100, the treasury's account, the recipient "Ромашка".
Fields OrdinaryHeader(int id, int docNumber = 1, double summa = 100, const char* note = "Оплата");

// A line of header `header` that passes every check against the demo rows.
Fields Line(int id, int header, double summa = 100, const char* note = "Строка");

// `fields` with `name` set to `value` (added when missing).
Fields With(Fields fields, const std::string& name, Value value);

}  // namespace paytrans::demo
