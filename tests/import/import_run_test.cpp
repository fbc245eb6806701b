#include "import/import_run.h"
#include "import/clean_up_exchange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using demo::Fields;
using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using testing::ImportFixture;
using testing::RowsOf;

std::vector<std::string> Ids(const std::vector<std::vector<Value>>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.at(0).ToText() + (row.size() > 1 ? ">" + row.at(1).ToText() : ""));
  return ids;
}

TEST(ImportRunTest, OneDocumentUpToTheEndOfValidation) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 1));

  const RunContext context = fixture.Validate().context;

  EXPECT_EQ(context.headerIdOffset, 900u);
  EXPECT_EQ(context.lineIdOffset, 901u);
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR", "ACCAZNA", "DESTACCOUN", "PAYTYPE", "OPERATYPE", "BUHPAY"}),
            std::vector<std::string>{"ID=901 ERROR= ACCAZNA=10 DESTACCOUN=20 PAYTYPE=1 OPERATYPE=1 BUHPAY=5"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR", "SOURCEFAC", "SURCMNSTP", "SURFINSUR", "SURFINTYP"}),
            (std::vector<std::string>{
                "ID=902 RECORDIND=901 ERROR= SOURCEFAC=0 SURCMNSTP=801 SURFINSUR=0 SURFINTYP=2",
                "ID=903 RECORDIND=901 ERROR= SOURCEFAC=0 SURCMNSTP=801 SURFINSUR=0 SURFINTYP=2"}));
}

TEST(ImportRunTest, OneDocumentEndToEnd) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 1));
  const std::int64_t before = fixture.Generator();

  fixture.Run();

  EXPECT_EQ(Ids(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500")), std::vector<std::string>{"901"});
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900 ORDER BY ID")),
            (std::vector<std::string>{"902>901", "903>901"}));
  EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);
  EXPECT_EQ(fixture.Detail().LiveRowCount(), 0u);
  EXPECT_EQ(fixture.Generator() - before, 3);
  EXPECT_FALSE(std::filesystem::exists(fixture.exchange / ".paytrans"));
}

TEST(ImportRunTest, AClassifierFailureKeepsTheWholeDocument) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(With(Line(2, 1), "SOURCEKCS", 999));

  fixture.Run();

  EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").empty());
  EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINDETAIL WHERE ID > 900").empty());
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}), std::vector<std::string>{"ID=901 ERROR=Неверный КЦСР"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR"}),
            (std::vector<std::string>{"ID=902 RECORDIND=901 ERROR=", "ID=903 RECORDIND=901 ERROR=Неверный КЦСР"}));
}

// Target tables whose columns carry other names and types than the demo's
// (but for ID):
// texts everywhere but for dates, so that each position shows what it got;
// FACIALFINCAPTION has a 43rd column that must stay empty.
std::string GenericTargetTables() {
  auto columns = [](int count, std::initializer_list<int> dates, std::initializer_list<int> stamps) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const bool date = std::find(dates.begin(), dates.end(), i) != dates.end();
      const bool stamp = std::find(stamps.begin(), stamps.end(), i) != stamps.end();
      // The program finds the highest ID by the column's name, ID.
      text += (i ? ", P" + std::to_string(i) : std::string("ID INTEGER NOT NULL PRIMARY KEY")) +
              (i == 0 ? "" : date ? " DATE" : stamp ? " TIMESTAMP" : " VARCHAR(300)");
    }
    return text;
  };
  return "DROP TABLE FACIALFINCAPTION; DROP TABLE FACIALFINDETAIL;"
         "CREATE TABLE FACIALFINCAPTION (" + columns(43, {2, 4}, {19}) + ");"
         "CREATE TABLE FACIALFINDETAIL (" + columns(41, {}, {33}) + ");";
}

// The value at each position of the only row of `table` as text; dates as
// their day numbers.
std::vector<std::string> Positions(const ImportFixture& fixture, const std::string& table, const std::string& where) {
  std::vector<std::string> texts;
  const auto rows = fixture.Query("SELECT * FROM " + table + " WHERE " + where);
  for (const Value& v : rows.at(0))
    texts.push_back(v.IsNull() ? "NULL" : v.ToText());
  return texts;
}

TEST(ImportRunTest, HeaderAndLineLayoutsByPosition) {
  ImportFixture fixture(GenericTargetTables());
  fixture.AddHeader(With(With(OrdinaryHeader(1, -7, 15000.5, "Оплата"), "PAYTYPE", 9), "TAXNOTE", "Налог"));
  Fields cheque = With(With(OrdinaryHeader(2, 0, 300, "Чек"), "PROGINDEX", 64), "PERIOD", "3");
  cheque = With(With(cheque, "TRUSTNUMBE", -17), "DOCNUMBER", Value::Null());
  fixture.AddHeader(cheque);
  fixture.AddLine(With(With(Line(1, 1, 10.25, "Строка"), "PROMISE", 4), "SURCSBKES", 77));

  fixture.Run();

  const auto ordinary = Positions(fixture, "FACIALFINCAPTION", "ID = 1");
  const auto chequeRow = Positions(fixture, "FACIALFINCAPTION", "ID = 2");
  const auto line = Positions(fixture, "FACIALFINDETAIL", "ID = 3");
  // With the target empty, the offsets are 0: IDs stay 1 and 2, the line's 1
  // becomes 3 (the line offset is the last header's ID).
  const std::vector<std::string> ordinaryExpected = {
      "1", "-7", "46371", "NULL", "46370", "NULL", "15000.5", "10", "100", "20", "2", "1", "NULL", "NULL", "1",
      "Оплата", "5", "1", "5", "*", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "0",
      "0", "0", "NULL", "NULL", "Налог", "НДС не облагается", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
      "NULL"};
  const std::vector<std::string> chequeExpected = {
      "2", "0", "NULL", "NULL", "46370", "NULL", "300", "10", "100", "30", "2", "64", "NULL", "NULL", "0", "Чек",
      "NULL", "2", "5", "*", "NULL", "NULL", "NULL", "NULL", "Март", "NULL", "-17", "NULL", "NULL", "0", "0", "0",
      "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"};
  const std::vector<std::string> lineExpected = {
      "3", "100", "244", "226", "801", "4219900", "702", "0", "0", "801", "0", "2", "1", "2", "0", "0", "0", "0",
      "0", "0", "0", "0", "0", "0", "0", "0", "0", "10.25", "NULL", "NULL", "Строка", "1", "1", "*", "NULL",
      "NULL", "NULL", "4", "NULL", "NULL", "NULL"};
  ASSERT_EQ(ordinary.size(), ordinaryExpected.size());
  ASSERT_EQ(line.size(), lineExpected.size());
  for (std::size_t i = 0; i < ordinary.size(); ++i) {
    if (ordinaryExpected[i] == "*") continue;
    EXPECT_EQ(ordinary[i], ordinaryExpected[i]) << "ordinary position " << i;
    EXPECT_EQ(chequeRow[i], chequeExpected[i]) << "cheque position " << i;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (lineExpected[i] != "*") {
      EXPECT_EQ(line[i], lineExpected[i]) << "line position " << i;
    }
  }

  // The creation times: today's, with no fraction of a second.
  for (const std::string& created : {ordinary[19], chequeRow[19], line[33]}) {
    const double seconds = std::stod(created) * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3) << created;
    EXPECT_GT(std::stod(created), 46000);
  }
}

TEST(ImportRunTest, ChequeMonthsFromPeriod) {
  struct Case {
    const char* period;
    const char* month;
  } cases[] = {{"3", "Март"}, {"12", "Декабрь"}, {"0", ""}, {"13", ""}, {"-1", ""}};
  ImportFixture fixture;
  int id = 1;
  for (const auto& c : cases)
    fixture.AddHeader(With(With(OrdinaryHeader(id++), "PROGINDEX", 64), "PERIOD", c.period));
  fixture.Run();
  const auto rows = fixture.Query("SELECT MONTHNAME FROM FACIALFINCAPTION WHERE ID > 500 ORDER BY ID");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0].ToText(), cases[i].month) << cases[i].period;
}

TEST(ImportRunTest, InterleavedLinesKeepTheirOrder) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddHeader(OrdinaryHeader(2));
  for (auto [line, header] : {std::pair{5, 1}, {1, 2}, {4, 1}, {2, 2}}) fixture.AddLine(Line(line, header));

  fixture.Run();

  // New rows of one table in one transaction lie in the order they were appended.
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900 ORDER BY RDB$DB_KEY")),
            (std::vector<std::string>{"907>901", "903>902", "906>901", "904>902"}));
}

TEST(ImportRunTest, CleanUpRuleForALine) {
  struct Case {
    bool errorEmpty;
    int headerStatus;
    bool deleted;
  } cases[] = {{true, 1, true},  {true, 0, false}, {true, -1, true},
               {false, 1, false}, {false, 0, false}, {false, -1, true}};
  for (const auto& c : cases)
    EXPECT_EQ(LineIsDeleted(c.errorEmpty, c.headerStatus), c.deleted) << c.errorEmpty << " " << c.headerStatus;
}

TEST(ImportRunTest, CleanUpKeepsRejectedDocumentsAndDropsOrphans) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));                                   // transferred
  fixture.AddHeader(With(OrdinaryHeader(2), "INNPOLUCH", "7799999999"));  // rejected
  fixture.AddLine(Line(1, 1));                                            // transferred: deleted
  fixture.AddLine(With(Line(2, 1), "SOURCEFACI", 998));                   // own error, header gone: kept
  fixture.AddLine(Line(3, 2));                                            // header rejected: kept
  fixture.AddLine(With(Line(4, 2), "ERROR", "Своя ошибка"));              // both rejected: kept
  fixture.AddLine(Line(5, 70));                                           // orphan: deleted
  fixture.AddLine(With(Line(6, 71), "ERROR", "Своя ошибка"));             // orphan with error: deleted

  fixture.Run();

  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}), std::vector<std::string>{"ID=902 ERROR=Получателя нет в базе"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR"}),
            (std::vector<std::string>{"ID=904 RECORDIND=901 ERROR=Неверный Л.С.", "ID=905 RECORDIND=902 ERROR=",
                                      "ID=906 RECORDIND=902 ERROR=Своя ошибка"}));
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900")),
            std::vector<std::string>{"903>901"});

  // The next run renumbers what stayed; the line whose header went over now
  // names no header and goes as an orphan.
  fixture.Run();
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID"}), std::vector<std::string>{"ID=1805"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"RECORDIND", "ERROR"}),
            (std::vector<std::string>{"RECORDIND=1805 ERROR=", "RECORDIND=1805 ERROR=Своя ошибка"}));
}

}  // namespace
}  // namespace paytrans
