#include "target/target_writer.h"

#include "base/crash_point.h"
#include "base/failure.h"

namespace paytrans {

namespace {

// How a value reaches its column in a statement's text.
constexpr char kParameter = '?';
constexpr char kNullLiteral = 'N';
constexpr char kZeroLiteral = '0';

// Beyond this many statements for one table, rows of yet another shape go
// through the statement that takes every value as a parameter.
constexpr std::size_t kMaxShapes = 16;

// Whether a literal 0 gives a column exactly what a parameter holding the
// integer 0 would: true for the number columns, not for dates, texts or
// booleans, where the conversions differ.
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

// One character per value: a parameter, or a literal NULL or 0.
std::string ShapeOf(const FbStatement& everyValue, const std::vector<Value>& values) {
  std::string shape(values.size(), kParameter);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Value& value = values[i];
    if (value.IsNull())
      shape[i] = kNullLiteral;
    else if (value.IsInteger() && value.ToInteger() == 0 && TakesZeroLiteral(everyValue.Param(i)))
      shape[i] = kZeroLiteral;
  }
  return shape;
}

// Moves the values the shape takes as parameters to the front, in order,
// and drops the rest.
void KeepParameters(std::vector<Value>& values, const std::string& shape) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (shape[i] != kParameter) continue;
    if (kept != i) values[kept] = std::move(values[i]);
    ++kept;
  }
  values.resize(kept);
}

std::string InsertText(const std::string& table, const std::vector<std::string>& columns, const std::string& shape) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    names += (i ? ", " : "") + columns[i];
    values += i ? ", " : "";
    values += shape[i] == kNullLiteral ? "NULL" : std::string(1, shape[i]);
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

}  // namespace

std::string QuotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

TargetWriter::TargetWriter(FbConnection& connection)
    : connection_(connection),
      transaction_(connection, TransactionKind::kWriteNoWait),
      transactionNumber_(transaction_.Number()),
      queue_([] { CrashPoint(CrashAt::kAppended); }) {}

void TargetWriter::AppendRecord(const std::string& table, std::vector<Value> values) {
  FbStatement* statement = nullptr;
  std::vector<unsigned char> message;
  try {
    TableInserts& inserts = Inserts(table, values.size());
    const std::string shape = ShapeOf(*inserts.everyValue, values);
    statement = &StatementFor(table, inserts, shape);
    if (statement != inserts.everyValue.get()) KeepParameters(values, shape);
    message = statement->EncodeParams(values);
  } catch (const Failure&) {
    Finish();  // a refusal of an earlier row came first
    throw;
  }
  queue_.Push(*statement, std::move(message));
}

void TargetWriter::Finish() { queue_.Drain(); }

void TargetWriter::Commit() {
  Finish();
  transaction_.Commit();
}

std::vector<std::string> TargetWriter::ColumnNames(const std::string& table) {
  FbStatement columns(connection_, transaction_,
                      "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                      "ORDER BY RDB$FIELD_POSITION");
  std::vector<std::string> names;
  columns.ForEachRow({Value(table)}, [&](const std::vector<Value>& row) {
    names.push_back(row.at(0).ToText());
    return true;
  });
  return names;
}

// The inserts name their columns, so that a table with more columns than the
// row has values takes the row into its first columns, whatever they are
// called.
TargetWriter::TableInserts& TargetWriter::Inserts(const std::string& table, std::size_t valueCount) {
  TableInserts& inserts = inserts_[{table, valueCount}];
  if (inserts.everyValue) return inserts;
  const std::vector<std::string> names = ColumnNames(table);
  if (names.size() < valueCount)
    throw Failure(table + " has " + std::to_string(names.size()) + " columns, but a row needs " +
                  std::to_string(valueCount) + ".");
  for (std::size_t i = 0; i < valueCount; ++i) inserts.columns.push_back(QuotedIdentifier(names[i]));
  inserts.everyValue = std::make_unique<FbStatement>(
      connection_, transaction_, InsertText(table, inserts.columns, std::string(valueCount, kParameter)));
  return inserts;
}

FbStatement& TargetWriter::StatementFor(const std::string& table, TableInserts& inserts, const std::string& shape) {
  auto found = inserts.byShape.find(shape);
  if (found != inserts.byShape.end()) return *found->second;
  if (inserts.byShape.size() >= kMaxShapes) return *inserts.everyValue;
  auto statement = std::make_unique<FbStatement>(connection_, transaction_, InsertText(table, inserts.columns, shape));
  return *inserts.byShape.emplace(shape, std::move(statement)).first->second;
}

}  // namespace paytrans
