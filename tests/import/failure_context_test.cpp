// The messages of runs that fail on one row: each says what failed and where,
// in real runs on real exchange files and an embedded target database.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_folder.h"
#include "tests/support/cheque.h"
#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"

namespace paytrans::test_support {
namespace {

using demo::Fields;
using demo::Line;
using demo::OrdinaryHeader;
using demo::With;

// FACIALFINCAPTION made again as the demo schema has it, but with the NOTE
// column declared as `note`.
std::string HeaderTableWithNote(const std::string& note) {
  // Works on the schema's text, so the test table follows the demo schema when other columns
  // change. Anything the schema adds to the table in later statements is not made again.
  const std::string schema = demo::ReadDemoFile("target_schema.sql");
  const auto begin = schema.find("CREATE TABLE FACIALFINCAPTION");
  // The statement ends at the first ");" after its beginning, and the 2 keeps those two
  // characters. A column length such as "(255)," does not end it, but a ");" inside the column
  // list would cut the table short.
  std::string table = schema.substr(begin, schema.find(");", begin) + 2 - begin);
  // Needs the column declared in exactly this spelling. If it is not found, replace throws
  // std::out_of_range and the test stops instead of running with an unchanged table.
  table.replace(table.find("NOTE VARCHAR(255)"), std::string("NOTE VARCHAR(255)").size(), "NOTE " + note);
  // The old table has to go first because its name is taken, and the rows it held go with it.
  return "DROP TABLE FACIALFINCAPTION;\n" + table;
}

// One failing run: the change to the target, the exchange rows and the message expected. Two
// headers given the same ID 1 both become 901, so the second breaks the primary key, and the
// message names row 2.
struct MessageCase {
  const char* name;
  // Empty where the exchange rows alone cause the failure.
  std::string sql;  // run on the target after the demo rows
  std::vector<Fields> headers;
  std::vector<Fields> lines;
  // Rows are counted from 1 and column positions from 0, so the first column, ID, is position 0 in
  // the second row's message. Lengths count letters: the 22 of "Оплата за услуги связи" are the
  // "actual 22" against a column of 10.
  std::string expected;  // the message, or its beginning when the engine's text follows
};

// The target offsets IDs by 900: header 1 becomes 901, its line 1 becomes 902.
std::vector<MessageCase> Cases() {
  // Begins the messages about a value that is empty or cannot be converted. What follows names the
  // place: file, row and field for an exchange file, or table, key and column for the target.
  const std::string conversion = "Invalid variant type conversion: ";
  return {
      {"header NOTE too long for its column",
       HeaderTableWithNote("VARCHAR(10)"),
       {OrdinaryHeader(1, 17, 100, "Оплата за услуги связи")},
       {Line(1, 1)},
       "FACIALFINCAPTION did not take the row of caption.DBF, row 1 (ID 901, document 17), column NOTE (position 15): "
       "arithmetic exception, numeric overflow, or string truncation -string right truncation -expected length 10, "
       "actual 22"},
      {"header the engine refuses",
       "",
       {OrdinaryHeader(1, 101), OrdinaryHeader(1, 102)},
       {},
       "FACIALFINCAPTION did not take the row of caption.DBF, row 2 (ID 901, document 102), column ID (position 0): "
       "violation of PRIMARY or UNIQUE KEY constraint"},
      {"line the engine refuses",
       "",
       {OrdinaryHeader(1, 101)},
       {Line(1, 1), Line(1, 1)},
       "FACIALFINDETAIL did not take the row of detail.DBF, row 2 (ID 902, document 101), column ID (position 0): "
       "violation of PRIMARY or UNIQUE KEY constraint"},
      {"header NOTE that is no number for its column",
       HeaderTableWithNote("INTEGER"),
       {OrdinaryHeader(1, 17, 100, "Оплата")},
       {},
       conversion + "FACIALFINCAPTION, column NOTE (position 15), in the row of caption.DBF, row 1 (ID 901, document "
                    "17)"},
      {"empty header ID",
       "",
       {OrdinaryHeader(1), With(OrdinaryHeader(2), "ID", Value::Null())},
       {},
       conversion + "caption.DBF, row 2, field ID"},
      {"empty header SOURCEFACI",
       "",
       {With(OrdinaryHeader(1), "SOURCEFACI", Value::Null())},
       {},
       conversion + "caption.DBF, row 1, field SOURCEFACI"},
      {"empty line RECORDIND",
       "",
       {OrdinaryHeader(1)},
       {With(Line(1, 1), "RECORDIND", Value::Null())},
       conversion + "detail.DBF, row 1, field RECORDIND"},
      {"empty line SOURCEFACI",
       "",
       {OrdinaryHeader(1)},
       {Line(1, 1), With(Line(2, 1), "SOURCEFACI", Value::Null())},
       conversion + "detail.DBF, row 2, field SOURCEFACI"},
      {"empty line classifier code",
       "",
       {OrdinaryHeader(1)},
       {With(Line(1, 1), "SOURCEKCS", Value::Null())},
       conversion + "detail.DBF, row 1, field SOURCEKCS"},
      {"cheque PERIOD that is no number",
       "",
       {OrdinaryHeader(1), Cheque(2, 102, 100, "Чек", "abc")},
       {},
       conversion + "caption.DBF, row 2, field PERIOD"},
      {"operation type missing",
       "DELETE FROM OPERATIONTYPECLS WHERE NAME = 'Чек';",
       {OrdinaryHeader(1)},
       {},
       conversion + "OPERATIONTYPECLS has no row named \"Чек\""},
      {"program constant 7 empty",
       "UPDATE FUINTCONST SET CONSTVALUE = NULL WHERE CONSTINDEX = 7;",
       {OrdinaryHeader(1)},
       {},
       conversion + "FUINTCONST, PROGINDEX 30, CONSTINDEX 7, column CONSTVALUE"},
      {"organization account without an ID",
       "ALTER TABLE ORGACCOUNT DROP CONSTRAINT PK_ORGACCOUNT; ALTER TABLE ORGACCOUNT ALTER ID DROP NOT NULL; "
       "UPDATE ORGACCOUNT SET ID = NULL WHERE ID = 10;",
       {OrdinaryHeader(1)},
       {},
       conversion + "ORGACCOUNT, the account \"40101810800000010041\" of INN \"7701000001\", column ID"},
      {"facial account without its financing type",
       "UPDATE FACIALACCCLS SET FINTYPE = NULL WHERE ID = 100;",
       {OrdinaryHeader(1)},
       {Line(1, 1)},
       conversion + "FACIALACCCLS, ID 100, column FINTYPE"},
  };
}

// Every case fails the run with its message, and the target and the exchange
// files keep nothing of the run.
TEST(FailureContextTest, MessagesNameTheRowAndTheColumn) {
  for (const MessageCase& c : Cases()) {
    // Each case has a fixture of its own, because the SQL may drop tables, constraints or rows
    // that the other cases need.
    ImportFixture fixture(c.sql);
    for (const Fields& header : c.headers) fixture.AddHeader(header);
    for (const Fields& line : c.lines) fixture.AddLine(line);
    // Read after the exchange rows are added and before the run, so any difference found later was
    // made by the run itself.
    const ImportState before = ReadImportState(fixture.database, fixture.exchange);

    const std::string message = FailureOf([&] { fixture.Run(); });

    // Just the beginning is compared, since the engine may add its own text after it. The whole
    // message is printed if the case fails.
    EXPECT_EQ(message.substr(0, c.expected.size()), c.expected) << c.name << "\n" << message;
    // Matters most where the run fails late. In the case of two equal lines, the first has already
    // taken ID 902 when the second is refused, and it must be gone again afterwards.
    EXPECT_EQ(ReadImportState(fixture.database, fixture.exchange), before) << c.name;
  }
}

}  // namespace
}  // namespace paytrans::test_support
