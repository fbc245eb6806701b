/*
 * Takes a picture of what an import touches, as texts that can be compared and printed. Database
 * rows pass through one reader, which opens a connection for each query and leaves the form of a
 * row to the formatter it is given; the exchange rows come from their files. The overloads that
 * take a path only add the embedded engine's parameters. The parts are read one after another, not
 * in one snapshot, so nothing should be writing meanwhile.
 */
#include "tests/support/import_state.h"

#include <functional>

#include "dbf/dbf_table.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "tests/support/import_fixture.h"
#include "tests/support/test_database.h"

namespace paytrans::test_support {

namespace {

using RowText = std::function<std::string(const FbStatement&, const std::vector<Value>&)>;

std::vector<std::string> ReadRows(const ConnectionParams& database, const std::string& sql, const RowText& text) {
  auto connection = FbConnection::Open(database);
  std::vector<std::string> rows;
  {
    // The statement is declared after the transaction and so goes before it, and both are gone
    // before the connection they use.
    FbTransaction transaction(*connection, TransactionKind::kReadSnapshot);
    FbStatement statement(*connection, transaction, sql);
    statement.ForEachRow({}, [&](const std::vector<Value>& row) {
      rows.push_back(text(statement, row));
      return true;
    });
  }
  return rows;
}

std::string NamedValues(const FbStatement& statement, const std::vector<Value>& row) {
  std::string text;
  for (std::size_t column = 0; column < row.size(); ++column) {
    // The moment of the insert would make two imports of the same data compare as different.
    if (statement.ColumnName(column) == "CREATED") continue;
    if (!text.empty()) text += ' ';
    text += statement.ColumnName(column) + "=" + row[column].ToText();
  }
  return text;
}

std::string JoinedValues(const FbStatement&, const std::vector<Value>& row) {
  std::string text;
  // The bar goes before every column but the first, so a value with an empty text keeps its place:
  // 7, an empty text and 2 give "7||2".
  for (std::size_t column = 0; column < row.size(); ++column) text += (column ? "|" : "") + row[column].ToText();
  return text;
}

std::vector<std::string> LiveRows(const std::filesystem::path& file) {
  const DbfTable table = DbfTable::Open(file);
  std::vector<std::string> fields;
  for (const auto& field : table.Fields()) fields.push_back(field.name);
  return RowsOf(table, fields);
}

void PrintRows(const char* title, const std::vector<std::string>& rows, std::ostream* out) {
  *out << "\n  " << title << " (" << rows.size() << "):";
  for (const auto& row : rows) *out << "\n    " << row;
}

}  // namespace

ImportState ReadImportState(const std::filesystem::path& database, const std::filesystem::path& exchange) {
  return ReadImportState(EmbeddedParams(database), exchange);
}

ImportState ReadImportState(const ConnectionParams& database, const std::filesystem::path& exchange) {
  ImportState state;
  // SQL promises no row order without ORDER BY, and the lists are compared place by place.
  state.headers = ReadRows(database, "SELECT * FROM FACIALFINCAPTION ORDER BY ID", NamedValues);
  state.lines = ReadRows(database, "SELECT * FROM FACIALFINDETAIL ORDER BY ID", NamedValues);
  state.caption = LiveRows(exchange / "caption.DBF");
  state.detail = LiveRows(exchange / "detail.DBF");
  // With an error code given, a folder that cannot be examined counts as not staged instead of
  // throwing.
  std::error_code error;
  state.staged = std::filesystem::exists(exchange / ".paytrans", error);
  return state;
}

std::vector<std::string> QueryRows(const std::filesystem::path& database, const std::string& sql) {
  return QueryRows(EmbeddedParams(database), sql);
}

std::vector<std::string> QueryRows(const ConnectionParams& database, const std::string& sql) {
  return ReadRows(database, sql, JoinedValues);
}

// GoogleTest finds a function of this name and signature in the type's namespace and prints a
// failed comparison with it.
void PrintTo(const ImportState& state, std::ostream* out) {
  PrintRows("FACIALFINCAPTION", state.headers, out);
  PrintRows("FACIALFINDETAIL", state.lines, out);
  PrintRows("caption.DBF", state.caption, out);
  PrintRows("detail.DBF", state.detail, out);
  *out << "\n  .paytrans: " << (state.staged ? "present" : "absent");
}

}  // namespace paytrans::test_support
