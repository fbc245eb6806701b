/*
 * Appends rows to the target's tables inside one no-wait write transaction, opened with the writer
 * and ended by Commit. The first row of each table and value count reads the column names and
 * builds an INSERT; later rows of that shape run the same statement. No row is permanent before
 * Commit.
 */
#include "data/target_writer.h"

#include "data/crash_point.h"
#include "data/failure.h"

namespace paytrans {

std::string QuotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    // An inner quote is doubled, as SQL requires: A"B becomes "A""B".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

TargetWriter::TargetWriter(FbConnection& connection)
    : connection_(connection), transaction_(connection, TransactionKind::kWriteNoWait) {}

void TargetWriter::AppendRecord(const std::string& table, const std::vector<Value>& values) {
  InsertStatement(table, values.size()).Execute(values);
  CrashPoint("appended");
}

void TargetWriter::Commit() { transaction_.Commit(); }

std::vector<std::string> TargetWriter::ColumnNames(const std::string& table) {
  // `table` must match the catalogue's stored spelling exactly; an unknown name yields no columns,
  // which InsertStatement reports as too few.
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

// The insert names its columns, so that a table with more columns than the
// row has values takes the row into its first columns, whatever they are
// called.
FbStatement& TargetWriter::InsertStatement(const std::string& table, std::size_t valueCount) {
  // A new key gets an empty entry; if building fails below, it stays empty and the next call tries
  // again.
  auto& statement = inserts_[{table, valueCount}];
  if (statement) return *statement;
  const std::vector<std::string> names = ColumnNames(table);
  if (names.size() < valueCount)
    throw Failure(table + " has " + std::to_string(names.size()) + " columns, but a row needs " +
                  std::to_string(valueCount) + ".");
  std::string columns;
  std::string marks;
  for (std::size_t i = 0; i < valueCount; ++i) {
    columns += (i ? ", " : "") + QuotedIdentifier(names[i]);
    marks += i ? ", ?" : "?";
  }
  statement = std::make_unique<FbStatement>(connection_, transaction_,
                                            "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")");
  return *statement;
}

}  // namespace paytrans
