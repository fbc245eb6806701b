#pragma once

// Small pieces of SQL and catalog questions that the lookups in the
// reference tables share.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "target_database/target_reader.h"

namespace paytrans {

// A derived table of `count` rows, one column ID, each a parameter cast to
// `type`: the keys the engine joins a reference table with.
std::string KeysTable(std::size_t count, const std::string& type);

// A column's type code in RDB$FIELDS and its scale; nullopt when there is no
// such column.
std::optional<std::pair<std::int64_t, std::int64_t>> ColumnType(TargetReader& target, const std::string& table,
                                                                const std::string& column);

// Whether a type code of RDB$FIELDS is CHAR or VARCHAR.
bool IsTextType(std::int64_t typeCode);

}  // namespace paytrans
