/*
 * Builds the text of INSERT statements whose values are parameters or literals, for one row or for
 * several rows in an EXECUTE BLOCK. A shape, one character for each column, ties the functions
 * together: ShapeOf derives it from a row, MergedShape makes one that fits several rows,
 * KeepParameters cuts the row's values to match it, and InsertText and BlockText write it out.
 * Text and values must come from the same shape, or the parameters no longer line up with the
 * values.
 */
#include "target_database/insert_text.h"

namespace paytrans {

namespace {

// Character sets whose texts take one byte a character, by their IDs.
std::optional<std::string> CharacterSetName(unsigned id) {
  switch (id) {
    case 0:
      return "NONE";
    case 1:
      return "OCTETS";
    case 52:
      return "WIN1251";
    default:
      return std::nullopt;
  }
}

// A literal's text in a statement.
std::string Literal(char shape) { return shape == kShapeNull ? "NULL" : std::string(1, shape); }

}  // namespace

// An inner quote is doubled, as SQL asks: a"b becomes "a""b". Quoting also keeps the letter case
// of the name.
std::string QuotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<std::string> DeclaredType(const FbField& field) {
  const std::string scale = std::to_string(-field.scale);
  // The engine gives decimals as a negative scale, so -2 becomes the "2" of NUMERIC(9,2). A
  // positive scale has no declaration here.
  if (field.scale > 0) return std::nullopt;
  switch (field.type) {
    case SQL_SHORT:
      return field.scale ? "NUMERIC(4," + scale + ")" : "SMALLINT";
    case SQL_LONG:
      return field.scale ? "NUMERIC(9," + scale + ")" : "INTEGER";
    case SQL_INT64:
      return field.scale ? "NUMERIC(18," + scale + ")" : "BIGINT";
    case SQL_FLOAT:
      return "FLOAT";
    case SQL_DOUBLE:
      return "DOUBLE PRECISION";
    case SQL_TYPE_DATE:
      return "DATE";
    case SQL_TYPE_TIME:
      return "TIME";
    case SQL_TIMESTAMP:
      return "TIMESTAMP";
    case SQL_BOOLEAN:
      return "BOOLEAN";
    case SQL_TEXT:
    case SQL_VARYING: {
      const auto charSet = CharacterSetName(field.charSet);
      // The length is in bytes and stands for a count of characters in the declaration, which
      // agrees only for sets with one byte a character. Other sets, and a length of 0, give no
      // type.
      if (!charSet || field.length == 0) return std::nullopt;
      return std::string(field.type == SQL_TEXT ? "CHAR(" : "VARCHAR(") + std::to_string(field.length) +
             ") CHARACTER SET " + *charSet;
    }
    default:
      return std::nullopt;
  }
}

bool SameDescription(const FbField& a, const FbField& b) {
  return a.type == b.type && a.scale == b.scale && a.length == b.length && a.charSet == b.charSet;
}

bool TakesZeroLiteral(const FbField& column) {
  switch (column.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return true;
    default:
      return false;
  }
}

// `columns` must describe at least as many columns as there are values. For the values 5, NULL and
// 0 bound for integer columns the shape is parameter, NULL, zero; a 0 bound for a text column
// stays a parameter. The caller's string is refilled, so its memory can serve again.
void ShapeOf(std::span<const FbField> columns, const std::vector<Value>& values, std::string& shape) {
  shape.assign(values.size(), kShapeParameter);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value& value = values[i];
    if (value.IsNull())
      shape[i] = kShapeNull;
    else if (value.IsInteger() && value.ToInteger() == 0 && TakesZeroLiteral(columns[i]))
      shape[i] = kShapeZero;
  }
}

// A literal survives only where all shapes agree on it; NULL in one row and 0 in another make the
// column a parameter. Needs at least one shape, and all of the same length.
std::string MergedShape(const std::vector<std::string>& shapes) {
  std::string merged = shapes.front();
  for (const std::string& shape : shapes)
    for (std::size_t c = 0; c < merged.size(); ++c)
      if (shape[c] != merged[c]) merged[c] = kShapeParameter;
  return merged;
}

void KeepParameters(std::vector<Value>& values, const std::string& shape) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (shape[i] != kShapeParameter) continue;
    // The test avoids moving a value onto itself. Since `kept` never passes `i`, no value still to
    // be looked at is overwritten.
    if (kept != i) values[kept] = std::move(values[i]);
    ++kept;
  }
  values.resize(kept);
}

// `position` counts parameters from 1, the result counts columns from 0: with the shape parameter,
// NULL, parameter, position 2 gives column 2. If the shape has too few parameters, the position is
// taken as that of the column.
std::size_t ColumnOfParameter(const std::string& shape, std::size_t position) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == kShapeParameter && ++seen == position) return i;
  return position - 1;
}

std::string InsertText(const std::string& table, const std::vector<std::string>& columns, const std::string& shape) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    names += (i ? ", " : "") + columns[i];
    values += i ? ", " : "";
    values += Literal(shape[i]);
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

// `shape` holds for every row, and `parameters` is indexed by column, literals included.
// Parameters are numbered on through the rows: two rows with two parameters each use P0 to P3, so
// the values are bound row after row.
std::string BlockText(const std::string& table, const std::vector<std::string>& columns,
                      std::span<const FbField> parameters, std::size_t rows, const std::string& shape) {
  const std::size_t width = columns.size();
  std::string names;
  for (std::size_t c = 0; c < width; ++c) names += (c ? ", " : "") + columns[c];
  std::string declarations;
  std::string inserts;
  std::size_t count = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    inserts += "INSERT INTO " + table + " (" + names + ") VALUES (";
    for (std::size_t c = 0; c < width; ++c) {
      inserts += c ? ", " : "";
      if (shape[c] != kShapeParameter) {
        inserts += Literal(shape[c]);
        continue;
      }
      const auto type = DeclaredType(parameters[c]);
      // A block must declare the type of each input, so one column without a declarable type gives
      // an empty text for the whole block; the caller has to test for it.
      if (!type) return {};
      const std::string name = "P" + std::to_string(count++);
      declarations += (declarations.empty() ? "" : ", ") + name + " " + *type + " = ?";
      inserts += ":" + name;
    }
    inserts += ");\n";
  }
  return "EXECUTE BLOCK (" + declarations + ") AS BEGIN\n" + inserts + "END";
}

}  // namespace paytrans
