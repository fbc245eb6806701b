#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/message.h"

namespace paytrans {

// Where a row for the target came from, for messages: the exchange file
// ("caption.DBF"), the row in it (counted from 0), the row's ID and the
// number of the document it belongs to. An empty file means unknown.
struct RowOrigin {
  std::string file;
  std::size_t row = 0;
  std::string id;
  std::string docNumber;
};

// One column of a target table: its position in the table (counted from 0)
// and its name.
struct TargetColumn {
  std::size_t position = 0;
  std::string name;
};

// The message for a row that `table` did not take: the table, the row's
// origin when known, the column when known (its name and its position, as
// the row layouts count it), then `reason`, the engine's own words or the
// value's problem: "FACIALFINCAPTION did not take the row of caption.DBF,
// row 3 (ID 903, document 17), column NOTE (position 15): ...". A value
// that is no number (`reasonKind` kNotANumber) keeps that message first.
Message RowRefusal(const std::string& table, const RowOrigin& origin, const std::optional<TargetColumn>& column,
                   const Message& reason, FailureKind reasonKind = FailureKind::kOther);

// The column of `columns` (a table's column names in order) that an engine
// message names in double quotes, as in "NOTE" or "FACIALFINCAPTION"."NOTE";
// nullopt when it names none of them.
std::optional<TargetColumn> ColumnNamedIn(const std::string& engineMessage, const std::vector<std::string>& columns);

}  // namespace paytrans
