// The row layouts as the accounting system sees them: rows laid out by
// HeaderLayout and LineLayout go through TargetWriter into a target made from
// demo/target_schema.sql and are read back column by column, by name.
#include "target_database/target_layouts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "target_database/insert_text.h"
#include "target_database/target_writer.h"
#include "tests/support/sample_transfer_values.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

// A row's values by column name.
using ColumnValues = std::map<std::string, Value>;
using test_support::SampleHeader;
using test_support::SampleLine;

// The sample values made all different from each other and none of them
// zero, so that a value in another column, or a fixed zero in its place,
// shows.
HeaderTransferValues DistinctHeader(std::int64_t id) {
  HeaderTransferValues header = SampleHeader();
  header.id = Value(id);
  header.acCazna = Value(std::int64_t{11});
  header.sourceFaci = Value(std::int64_t{12});
  header.destAccoun = Value(std::int64_t{13});
  header.payPrior = Value(std::int64_t{6});
  header.budgetLevel = 14.5;
  return header;
}

LineTransferValues DistinctLine(std::int64_t id) {
  LineTransferValues line = SampleLine();
  line.id = Value(id);
  line.sourceFac = Value(std::int64_t{31});
  line.surcMnstp = Value(std::int64_t{32});
  line.surFinSur = Value(std::int64_t{33});
  line.surFinTyp = Value(std::int64_t{34});
  line.progIndex = Value(std::int64_t{35});
  line.recordInd = Value(std::int64_t{901});
  line.budgetLevel = 36.5;
  return line;
}

// What FACIALFINCAPTION holds for `h` in the columns the transfer fills;
// every other column stays empty.
ColumnValues HeaderColumns(const HeaderTransferValues& h, bool cheque) {
  ColumnValues columns = {
      {"ID", h.id},
      {"DOCNUMBER", Value(h.docNumberText)},
      {"DOCDATE", h.documentD},
      {"SUMMA", h.summa},
      {"SOURCEACCOUNT", h.acCazna},
      {"FACIALACCOUNT", h.sourceFaci},
      {"DESTACCOUNT", h.destAccoun},
      {"BUDGETLEVEL", Value(h.budgetLevel)},
      {"PROGINDEX", h.progIndex},
      {"NOTE", h.note},
      {"OPERATIONTYPE", h.operaType},
      {"BUHPAYMENT", h.buhPay},
      {"CREATED", Value(h.creationTime)},
      {"STATE", Value(0)},
      {"PRINTED", Value(0)},
      {"EXPORTED", Value(0)},
  };
  if (cheque) {
    columns.merge(ColumnValues{
        {"PAYTYPE", Value(0)}, {"MONTHNAME", Value(h.monthName)}, {"TRUSTNUMBER", Value(h.trustNumberText)}});
  } else {
    columns.merge(ColumnValues{{"PAYDATE", h.payDate},
                               {"PAYTYPE", h.payType},
                               {"PAYPRIORITY", h.payPrior},
                               {"TAXNOTE", h.taxNote},
                               {"NDS", h.nds}});
  }
  return columns;
}

// What FACIALFINDETAIL holds for `l` in the columns the transfer fills;
// every other column stays empty.
ColumnValues LineColumns(const LineTransferValues& l) {
  ColumnValues columns = {
      {"ID", l.id},
      {"FACIALACCOUNT", l.sourceFaci},
      {"KVR", l.sourceKvr},
      {"KESR", l.sourceKes},
      {"KVSR", l.sourceKvs},
      {"KCSR", l.sourceKcs},
      {"KFSR", l.sourceKfs},
      {"KOSGU", Value(0)},
      {"SOURCEFAC", l.sourceFac},
      {"STEWARD", l.surcMnstp},
      {"FINSOURCE", l.surFinSur},
      {"FINTYPE", l.surFinTyp},
      {"DIRECTION", l.direction},
      {"BUDGETLEVEL", Value(l.budgetLevel)},
      {"SUMMA", l.summa},
      {"NOTE", l.note},
      {"PROGINDEX", l.progIndex},
      {"CAPTIONID", l.recordInd},
      {"CREATED", Value(l.creationTime)},
      {"PROMISE", l.promise},
  };
  for (int flag = 14; flag <= 26; ++flag) columns["FLAG" + std::to_string(flag)] = Value(0);
  return columns;
}

// Each column of `stored` against `expected`: texts alike, numbers equal
// (dates and times as day numbers), a column `expected` leaves out empty.
void ExpectColumns(const ColumnValues& stored, const ColumnValues& expected) {
  for (const auto& [column, value] : stored) {
    const auto wanted = expected.find(column);
    if (wanted == expected.end()) {
      EXPECT_TRUE(value.IsNull()) << column << " holds " << value.ToText();
    } else if (wanted->second.IsText()) {
      EXPECT_EQ(value.ToText(), wanted->second.Text()) << column;
    } else {
      EXPECT_FALSE(value.IsNull()) << column;
      EXPECT_EQ(value.IsNull() ? 0.0 : value.ToFloat(), wanted->second.ToFloat()) << column;
    }
  }
  for (const auto& [column, value] : expected) EXPECT_TRUE(stored.contains(column)) << "no column " << column;
}

// The fixed zeros of a row laid out from values none of which is zero: an
// integer wherever the row holds a zero, never a float.
void ExpectIntegerZeros(const std::vector<Value>& row) {
  for (std::size_t position = 0; position < row.size(); ++position) {
    const Value& v = row[position];
    const bool zero = !v.IsNull() && !v.IsText() && v.ToFloat() == 0;
    EXPECT_TRUE(!zero || v.IsInteger()) << "position " << position;
  }
}

class TargetLayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = FbConnection::Open(test_support::EmbeddedParams(test_support::CreateTargetDatabase(dir_)));
  }

  // Appends `rows` to `table` through the program's writer and commits.
  void Append(const std::string& table, const std::vector<std::vector<Value>>& rows) {
    TargetWriter writer(*connection_);
    for (const auto& row : rows) writer.AppendRecord(table, row);
    writer.Commit();
  }

  // Every column of the row of `table` whose ID is `id`, read by name.
  ColumnValues ReadRow(const std::string& table, std::int64_t id) {
    FbTransaction read(*connection_, TransactionKind::kReadSnapshot);
    std::vector<std::string> names;
    FbStatement columns(*connection_, read,
                        "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?");
    columns.ForEachRow({Value(table)}, [&](const std::vector<Value>& row) {
      names.push_back(row.at(0).ToText());
      return true;
    });
    std::string select;
    for (const std::string& name : names) select += (select.empty() ? "SELECT " : ", ") + QuotedIdentifier(name);
    FbStatement byName(*connection_, read, select + " FROM " + table + " WHERE ID = ?");
    const std::vector<Value> values = byName.FetchFirst({Value(id)}).value_or(std::vector<Value>{});
    ColumnValues row;
    for (std::size_t i = 0; i < values.size(); ++i) row[names[i]] = values[i];
    return row;
  }

  test_support::TempDir dir_;
  std::unique_ptr<FbConnection> connection_;
};

TEST_F(TargetLayoutsTest, EachHeaderValueLandsInItsColumn) {
  const HeaderTransferValues ordinary = DistinctHeader(901);
  const HeaderTransferValues cheque = DistinctHeader(902);
  ExpectIntegerZeros(HeaderLayout(ordinary, false));
  ExpectIntegerZeros(HeaderLayout(cheque, true));

  Append("FACIALFINCAPTION", {HeaderLayout(ordinary, false), HeaderLayout(cheque, true)});

  {
    SCOPED_TRACE("ordinary header");
    ExpectColumns(ReadRow("FACIALFINCAPTION", 901), HeaderColumns(ordinary, false));
  }
  {
    SCOPED_TRACE("cheque header");
    ExpectColumns(ReadRow("FACIALFINCAPTION", 902), HeaderColumns(cheque, true));
  }
}

TEST_F(TargetLayoutsTest, EachLineValueLandsInItsColumn) {
  const LineTransferValues line = DistinctLine(903);
  ExpectIntegerZeros(LineLayout(line));

  Append("FACIALFINDETAIL", {LineLayout(line)});

  ExpectColumns(ReadRow("FACIALFINDETAIL", 903), LineColumns(line));
}

// The texts the transfer makes for a cheque, as MONTHNAME, DOCNUMBER and
// TRUSTNUMBER hold them.
TEST_F(TargetLayoutsTest, MonthNamesAndNumberTextsOfCheques) {
  struct Case {
    std::int64_t number;  // the month, and the document and trust numbers
    const char* month;
    const char* numberText;
  } cases[] = {
      {1, "Январь", "1"},   {2, "Февраль", "2"},   {3, "Март", "3"},   {4, "Апрель", "4"},   {5, "Май", "5"},
      {6, "Июнь", "6"},     {7, "Июль", "7"},      {8, "Август", "8"}, {9, "Сентябрь", "9"}, {10, "Октябрь", "10"},
      {11, "Ноябрь", "11"}, {12, "Декабрь", "12"}, {0, "", "0"},       {13, "", "13"},       {-1, "", "-1"},
      {1234, "", "1234"},   {-56, "", "-56"},
  };
  std::vector<std::vector<Value>> rows;
  std::int64_t id = 1;
  for (const Case& c : cases) {
    HeaderTransferValues h = DistinctHeader(id++);
    h.monthName = MonthName(c.number);
    h.docNumberText = IntegerText(c.number);
    h.trustNumberText = IntegerText(c.number);
    rows.push_back(HeaderLayout(h, true));
  }

  Append("FACIALFINCAPTION", rows);

  id = 1;
  for (const Case& c : cases) {
    const ColumnValues row = ReadRow("FACIALFINCAPTION", id++);
    ASSERT_FALSE(row.empty()) << c.number;
    EXPECT_EQ(row.at("MONTHNAME").ToText(), c.month) << c.number;
    EXPECT_EQ(row.at("DOCNUMBER").ToText(), c.numberText) << c.number;
    EXPECT_EQ(row.at("TRUSTNUMBER").ToText(), c.numberText) << c.number;
  }
}

}  // namespace
}  // namespace paytrans
