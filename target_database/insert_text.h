#pragma once

// The SQL texts through which the writer appends rows, and the shapes of rows
// that choose among them: pure functions of a table's columns, the engine's
// description of them and a row's values.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/value.h"
#include "firebird/fb_field.h"

namespace paytrans {

// A row's shape holds one character per value, saying how the value reaches
// its column in a statement's text: as a parameter, or as a literal NULL or 0
// written into the text.
inline constexpr char kShapeParameter = '?';
inline constexpr char kShapeNull = 'N';
inline constexpr char kShapeZero = '0';

// An identifier quoted for SQL: "NAME", with embedded quotes doubled.
std::string QuotedIdentifier(const std::string& name);

// The declaration of a block's input parameter that the engine describes
// exactly as it describes `field` ("INTEGER", "NUMERIC(18,2)", "VARCHAR(255)
// CHARACTER SET WIN1251"); nullopt for a type a block does not take (a
// positive scale, a BLOB, a text of a character set of several bytes a
// character).
std::optional<std::string> DeclaredType(const FbField& field);

// Whether the engine describes `a` and `b` alike: the same type, scale,
// length and character set.
bool SameDescription(const FbField& a, const FbField& b);

// Whether a literal 0 gives `column` exactly what a parameter holding the
// integer 0 would: true for the number columns, not for dates, texts or
// booleans, where the conversions differ.
bool TakesZeroLiteral(const FbField& column);

// The shape of `values` into `shape`, given the parameters of the statement
// that takes every value as a parameter (`columns`, at least as many as
// values): NULL for a Null, 0 for an integer zero where the column takes the
// literal, a parameter otherwise.
void ShapeOf(std::span<const FbField> columns, const std::vector<Value>& values, std::string& shape);

// The shape a block of rows of these shapes (at least one, all of one
// length) can take: a column keeps its literal only where every row has that
// literal.
std::string MergedShape(const std::vector<std::string>& shapes);

// Moves the values that `shape` takes as parameters to the front, in order,
// and drops the rest.
void KeepParameters(std::vector<Value>& values, const std::string& shape);

// The column (counted from 0) that the parameter at `position` (counted from
// 1) of a statement of `shape` fills; position - 1 when the shape has fewer
// parameters.
std::size_t ColumnOfParameter(const std::string& shape, std::size_t position);

// One INSERT into `table` of the quoted `columns`, each taking what `shape`
// gives it: "INSERT INTO T ("A", "B") VALUES (?, NULL)".
std::string InsertText(const std::string& table, const std::vector<std::string>& columns, const std::string& shape);

// An EXECUTE BLOCK of `rows` INSERTs into `table`, each row's columns taking
// what `shape` gives them: a literal, or the row's next parameter, declared
// with the type of its column in `parameters` (the statement of every value
// as a parameter); row r's parameters follow row r - 1's. Empty when a
// parameter's type does not go into a block.
std::string BlockText(const std::string& table, const std::vector<std::string>& columns,
                      std::span<const FbField> parameters, std::size_t rows, const std::string& shape);

}  // namespace paytrans
