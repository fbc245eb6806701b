/*
 * Builds a small derived table of keys for joins and reads a column's type from the engine's
 * system tables.
 */
#include "target_database/catalog_queries.h"

namespace paytrans {

// RDB$DATABASE has exactly one row, so each SELECT gives one key, and UNION ALL keeps repeated
// keys. `count` must be at least 1; for 2 the text holds two parameters, bound in order. `type`
// goes into the text as it stands.
std::string KeysTable(std::size_t count, const std::string& type) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i)
    keys += std::string(i ? " UNION ALL " : "") + "SELECT CAST(? AS " + type + ") AS ID FROM RDB$DATABASE";
  return "(" + keys + ")";
}

// A column's type is stored with its domain, which RDB$FIELD_SOURCE names, hence the join. The
// names must match the catalog's letter case. The scale is zero or negative: a NUMERIC with two
// decimals gives -2.
std::optional<std::pair<std::int64_t, std::int64_t>> ColumnType(TargetReader& target, const std::string& table,
                                                                const std::string& column) {
  const auto type = target
                        .Statement(
                            "SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS r "
                            "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                            "WHERE r.RDB$RELATION_NAME = CAST(? AS VARCHAR(63)) "
                            "AND r.RDB$FIELD_NAME = CAST(? AS VARCHAR(63))")
                        .FetchFirst({Value(table), Value(column)});
  if (!type) return std::nullopt;
  return std::make_pair(type->at(0).ToInteger(), type->at(1).ToInteger());
}

// In RDB$FIELDS 14 is CHAR and 37 is VARCHAR; a text BLOB has another code and gives false.
bool IsTextType(std::int64_t typeCode) { return typeCode == 14 || typeCode == 37; }

}  // namespace paytrans
