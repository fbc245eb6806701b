/*
 * Builds an import setting on disk and lets a test fill it, run over it and look at the result.
 * The constructor makes the target database and the empty exchange tables in the fixture's own
 * folder. From then on the helpers open the tables or a connection anew, so what one of them saves
 * is what the next one sees. Rows go in first, then a run or a validation, then the queries and
 * table reads.
 */
#include "tests/support/import_fixture.h"

#include <fstream>
#include <sstream>

#include "demo/demo_folder.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "import/import_run.h"
#include "startup/exchange_and_target.h"
#include "target_database/target_reader.h"
#include "tests/support/file_text.h"
#include "tests/support/test_database.h"

namespace paytrans::test_support {

namespace {

void AppendToFile(const std::filesystem::path& file, const std::vector<demo::Fields>& rows) {
  DbfTable table = DbfTable::Open(file);
  for (const demo::Fields& fields : rows) demo::AppendByName(table, fields);
  table.Save();
}

}  // namespace

// Members are initialized in the order the header declares them, so `dir` is ready before the
// database is made in it. The reference SQL goes first, so `extraSql` can build on its rows; the
// line break keeps the two apart when the first ends without one.
ImportFixture::ImportFixture(const std::string& extraSql, const std::string* referenceSql)
    : database(CreateTargetDatabase(
          dir, (referenceSql ? *referenceSql : demo::ReadDemoFile("demo_rows.sql")) + "\n" + extraSql)),
      exchange(dir / "exchange") {
  demo::CreateEmptyExchange(exchange);
}

void ImportFixture::AddHeader(const demo::Fields& fields) { AddHeaders({fields}); }
void ImportFixture::AddLine(const demo::Fields& fields) { AddLines({fields}); }
void ImportFixture::AddHeaders(const std::vector<demo::Fields>& headers) {
  AppendToFile(exchange / "caption.DBF", headers);
}
void ImportFixture::AddLines(const std::vector<demo::Fields>& lines) { AppendToFile(exchange / "detail.DBF", lines); }

DbfTable ImportFixture::Caption() const { return DbfTable::Open(exchange / "caption.DBF"); }
DbfTable ImportFixture::Detail() const { return DbfTable::Open(exchange / "detail.DBF"); }

std::string ImportFixture::ExchangeBytes() const { return test_support::ExchangeBytes(exchange); }

Settings ImportFixture::MakeSettings() const {
  Settings settings;
  settings.exchangeFolder = exchange;
  settings.server = database.string();
  return settings;
}

RunContext ImportFixture::Run() {
  auto opened = ExchangeAndTarget::Create(MakeSettings());
  return Import(opened->Exchange(), opened->Target(), events);
}

Validation ImportFixture::Validate() {
  auto opened = ExchangeAndTarget::Create(MakeSettings());
  ExchangeTables& tables = opened->Exchange();
  TargetReader target(opened->Target());
  const Validation validation = ValidateExchange(tables, target, events);
  // Caption() and Detail() read from disk, so without this they would miss what validation changed
  // in the open tables.
  tables.Save();
  return validation;
}

void ImportFixture::Execute(const std::string& sql) const {
  FbConnection::Open(EmbeddedParams(database))->ExecuteScript(sql);
}

std::vector<std::vector<Value>> ImportFixture::Query(const std::string& sql) const {
  auto connection = FbConnection::Open(EmbeddedParams(database));
  FbTransaction transaction(*connection, TransactionKind::kReadSnapshot);
  FbStatement statement(*connection, transaction, sql);
  std::vector<std::vector<Value>> rows;
  statement.ForEachRow({}, [&](const std::vector<Value>& row) {
    rows.push_back(row);
    return true;
  });
  return rows;
}

std::int64_t ImportFixture::Generator() const {
  auto connection = FbConnection::Open(EmbeddedParams(database));
  FbTransaction transaction(*connection, TransactionKind::kReadSnapshot);
  // A step of 0 gives the generator's value without moving it, and RDB$DATABASE has a single row,
  // so the query yields one value.
  FbStatement statement(*connection, transaction, "SELECT GEN_ID(G_SHARED, 0) FROM RDB$DATABASE");
  return statement.FetchFirst({})->at(0).ToInteger();
}

Value FieldOf(const DbfTable& table, std::size_t row, const std::string& field) {
  return table.Get(row, table.Field(field));
}

std::vector<std::string> RowsOf(const DbfTable& table, const std::vector<std::string>& fields) {
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    // A deleted row still has its number, so places in the result can differ from the numbers
    // FieldOf takes: with row 0 deleted, the first text is row 1.
    if (table.IsDeleted(row)) continue;
    std::string text;
    for (const auto& field : fields) {
      if (!text.empty()) text += ' ';
      text += field + "=" + FieldOf(table, row, field).ToText();
    }
    rows.push_back(text);
  }
  return rows;
}

}  // namespace paytrans::test_support
