/*
 * Checks the reference values and ID offsets that a run works out before it imports, by performing
 * whole runs and reading the RunContext they return. Each case builds its own ImportFixture, whose
 * SQL argument changes the demo database first; documents are then added and the run started. The
 * order of steps shows in what a failure leaves behind: the highest-ID check fails before the
 * generator moves and before any event, the operation type lookup after both. Failure cases
 * therefore record the generator and the exchange bytes before the run and compare them
 * afterwards. The last test stops earlier, at ExchangeAndTarget::Create.
 */
#include "import/preparation.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "startup/exchange_and_target.h"
#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"
#include "tests/support/russian_failure_of.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using test_support::FailureOf;
using test_support::ImportFixture;

TEST(PreparationTest, DemoReferenceRowsGiveTheRunsValues) {
  ImportFixture fixture;
  for (int header = 1; header <= 3; ++header) fixture.AddHeader(OrdinaryHeader(header));
  // Spreads the lines over the headers: line % 3 gives the header IDs 2, 3, 1, 2, 3, 1, 2, so
  // header 2 gets three lines and the others two.
  for (int line = 1; line <= 7; ++line) fixture.AddLine(Line(line, 1 + line % 3));
  // Read after the rows are added, so that the difference below measures the run alone.
  const std::int64_t before = fixture.Generator();

  const RunContext context = fixture.Run();

  // The generator moves once per exchange record: 3 headers + 7 lines = 10.
  EXPECT_EQ(fixture.Generator() - before, 10);
  EXPECT_EQ(context.recordTotal, 10);
  EXPECT_EQ(context.payTypeElectronic, 1);
  EXPECT_EQ(context.opTypePaymentOrder, 1);
  EXPECT_EQ(context.opTypeCheque, 2);
  EXPECT_EQ(context.buhPaymentCurrent, 5);
  EXPECT_EQ(context.chequeDestAccount, 30u);
  EXPECT_EQ(context.constant7, 2.0);
  EXPECT_EQ(context.headerIdOffset, 900u);
  EXPECT_EQ(fixture.events.names, (std::vector<std::string>{"started", "pass 1/6", "pass 2/6", "pass 3/6", "checked",
                                                            "pass 4/6", "pass 5/6", "pass 6/6"}));
}

// A pay type, accounting payment, account or constant whose row is missing gives 0 and the run
// goes on, unlike a missing operation type. IDs are cut to the width of their field: 300 becomes
// 44 (300 - 256) and 70000 becomes 4464 (70000 - 65536), while account 70001 comes back whole. The
// offsets follow the highest ID but do not drop below 0, so -5 gives 0. A header with ID 1200
// raises the header offset and leaves the line offset at 900.
TEST(PreparationTest, EdgeCasesOfTheReferenceValues) {
  struct Case {
    const char* sql;
    // Widened to 64 bits so that one table can hold fields of different types, and a value that
    // was not cut would show as a mismatch.
    std::function<std::uint64_t(const RunContext&)> field;
    std::uint64_t expected;
  } cases[] = {
      {"UPDATE OPERATIONTYPECLS SET ID = 300 WHERE ID = 1;", [](auto& c) { return c.opTypePaymentOrder; }, 44},
      {"UPDATE BUHPAYMENTCLS SET ID = 70000;", [](auto& c) { return c.buhPaymentCurrent; }, 4464},
      {"DELETE FROM PAYTYPECLS WHERE ID = 1;", [](auto& c) { return c.payTypeElectronic; }, 0},
      {"UPDATE PAYTYPECLS SET NAME = 'Электронно' WHERE ID = 1;", [](auto& c) { return c.payTypeElectronic; }, 0},
      {"DELETE FROM BUHPAYMENTCLS;", [](auto& c) { return c.buhPaymentCurrent; }, 0},
      {"DELETE FROM FUINTCONST WHERE CONSTINDEX = 16;", [](auto& c) { return c.chequeDestAccount; }, 0},
      {"UPDATE ORGACCOUNT SET FUID = NULL;", [](auto& c) { return c.chequeDestAccount; }, 0},
      {"INSERT INTO ORGANIZATION (ID, INN) VALUES (0, '1');"
       "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME, FUID) VALUES (70001, 0, 'x', 7001);",
       [](auto& c) { return c.chequeDestAccount; }, 70001},
      {"DELETE FROM FUINTCONST WHERE CONSTINDEX = 7;", [](auto& c) { return static_cast<std::uint64_t>(c.constant7); },
       0},
      {"DELETE FROM FACIALFINDETAIL; DELETE FROM FACIALFINCAPTION;", [](auto& c) { return c.headerIdOffset; }, 0},
      {"DELETE FROM FACIALFINDETAIL; DELETE FROM FACIALFINCAPTION;", [](auto& c) { return c.lineIdOffset; }, 0},
      {"INSERT INTO FACIALFINCAPTION (ID) VALUES (1200);", [](auto& c) { return c.headerIdOffset; }, 1200},
      {"INSERT INTO FACIALFINCAPTION (ID) VALUES (1200);", [](auto& c) { return c.lineIdOffset; }, 900},
      {"DELETE FROM FACIALFINDETAIL; DELETE FROM FACIALFINCAPTION; INSERT INTO FACIALFINCAPTION (ID) VALUES (-5);",
       [](auto& c) { return c.headerIdOffset; }, 0},
  };
  for (const auto& c : cases) {
    // A new database for each case, since the SQL of one would change the results of the next. No
    // documents are needed: the values are resolved for empty exchange files too.
    ImportFixture fixture(c.sql);
    EXPECT_EQ(c.field(fixture.Run()), c.expected) << c.sql;
  }
}

TEST(PreparationTest, MissingOperationTypeEndsTheRunAfterTheGeneratorAndChangesNoRow) {
  // The first statement removes the cheque type; the second respells the payment order's name with
  // ё, which shows that the lookup does not treat ё and е as the same letter.
  for (const char* sql : {"DELETE FROM OPERATIONTYPECLS WHERE NAME = 'Чек';",
                          "UPDATE OPERATIONTYPECLS SET NAME = 'Платёжное поручение' WHERE ID = 1;"}) {
    ImportFixture fixture(sql);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(Line(1, 1));
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t before = fixture.Generator();

    const std::string message = FailureOf([&] { fixture.Run(); });
    // Finding the text at position 0 makes this a prefix test; the name that follows differs
    // between the two cases.
    EXPECT_EQ(message.rfind("Invalid variant type conversion: OPERATIONTYPECLS has no row named", 0), 0u) << message;

    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    // One header and one line. Firebird generators stand outside transactions, so the failed run
    // does not give these two numbers back.
    EXPECT_EQ(fixture.Generator() - before, 2);
    EXPECT_EQ(fixture.events.names, std::vector<std::string>{"started"});
  }
}

// A key wider than the exchange's 32-bit IDs, holding an ID above them: cut
// to 32 bits, the highest ID would number the new documents below the IDs in
// use. The run is refused before the generator moves or a row is written.
// The key of `table` made BIGINT.
std::string WideKey(const std::string& table) {
  // Relies on the key being named PK_ followed by the table's name. The key is dropped for the
  // type change and then restored, and the trailing space lets the caller append its own
  // statement.
  return "ALTER TABLE " + table + " DROP CONSTRAINT PK_" + table + "; ALTER TABLE " + table +
         " ALTER ID TYPE BIGINT; ALTER TABLE " + table + " ADD CONSTRAINT PK_" + table + " PRIMARY KEY (ID); ";
}

// 4294967303 is 2^32 + 7, so cut to 32 bits it would pass for 7. The headers' and the lines'
// tables are checked separately, each named in its own message.
TEST(PreparationTest, AHighestIdBeyondThirtyTwoBitsIsRefusedBeforeAnythingIsWritten) {
  const struct {
    std::string sql;
    const char* message;
  } cases[] = {
      {WideKey("FACIALFINCAPTION") + "INSERT INTO FACIALFINCAPTION (ID) VALUES (4294967303);",
       "FACIALFINCAPTION holds an ID above the 32 bits of the exchange's IDs: its highest ID is 4294967303, and "
       "paytrans numbers the documents it imports above the highest ID, from 1 to 4294967295. Nothing was imported. "
       "The rows of FACIALFINCAPTION with IDs above 4294967295 were not written by paytrans: have the database's "
       "administrator look into them (SELECT ID FROM FACIALFINCAPTION WHERE ID > 4294967295), then start paytrans "
       "again."},
      {WideKey("FACIALFINDETAIL") + "INSERT INTO FACIALFINDETAIL (ID) VALUES (9000000000);",
       "FACIALFINDETAIL holds an ID above the 32 bits of the exchange's IDs: its highest ID is 9000000000, and "
       "paytrans numbers the documents it imports above the highest ID, from 1 to 4294967295. Nothing was imported. "
       "The rows of FACIALFINDETAIL with IDs above 4294967295 were not written by paytrans: have the database's "
       "administrator look into them (SELECT ID FROM FACIALFINDETAIL WHERE ID > 4294967295), then start paytrans "
       "again."},
  };
  for (const auto& c : cases) {
    ImportFixture fixture(c.sql);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(Line(1, 1));
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t before = fixture.Generator();
    const auto rows = fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION");

    EXPECT_EQ(FailureOf([&] { fixture.Run(); }), c.message);
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    EXPECT_EQ(fixture.Generator(), before);
    EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION"), rows);
    // Not even "started" is reported, so the refusal comes before the run announces itself.
    EXPECT_TRUE(fixture.events.names.empty());
  }
  // No documents are added here: the refusal depends on the target table alone, not on there being
  // something to import.
  ImportFixture russian(cases[0].sql);
  EXPECT_EQ(test_support::RussianFailureOf([&] { russian.Run(); }),
            "В таблице FACIALFINCAPTION есть ID больше 32 бит, отведённых на ID в файлах обмена: наибольший ID — "
            "4294967303, а paytrans нумерует переносимые документы выше наибольшего ID, от 1 до 4294967295. Ничего не "
            "перенесено. Строки FACIALFINCAPTION с ID больше 4294967295 записал не paytrans: попросите администратора "
            "базы данных разобраться с ними (SELECT ID FROM FACIALFINCAPTION WHERE ID > 4294967295), затем запустите "
            "paytrans снова.");
  // Below the limit the wide key is no concern: the next IDs lie above it.
  ImportFixture fixture(WideKey("FACIALFINCAPTION") + "INSERT INTO FACIALFINCAPTION (ID) VALUES (4000000000);");
  // 4000000000 fits 32 bits only unsigned; a signed 32-bit offset, which ends at 2147483647, could
  // not hold it.
  EXPECT_EQ(fixture.Run().headerIdOffset, 4000000000u);
}

// A row that exists but holds NULL ends the run, whereas a missing row for the same constant or
// pay type counts as 0. The pay type's ID can be set to NULL only once its primary key and its NOT
// NULL are gone.
TEST(PreparationTest, EmptyValuesWhereANumberIsNeededEndTheRun) {
  for (const char* sql : {"UPDATE FUINTCONST SET CONSTVALUE = NULL WHERE CONSTINDEX = 7;",
                          "ALTER TABLE PAYTYPECLS DROP CONSTRAINT PK_PAYTYPECLS; "
                          "ALTER TABLE PAYTYPECLS ALTER ID DROP NOT NULL; UPDATE PAYTYPECLS SET ID = NULL;"}) {
    ImportFixture fixture(sql);
    EXPECT_EQ(FailureOf([&] { fixture.Run(); }).rfind("Invalid variant type conversion: ", 0), 0u) << sql;
  }
}

TEST(PreparationTest, EmptyExchangeTablesStillResolveEverything) {
  ImportFixture fixture;
  const std::int64_t before = fixture.Generator();
  const RunContext context = fixture.Run();
  EXPECT_EQ(context.recordTotal, 0);
  // No records, so no numbers are drawn, yet all the lookups and passes still take place.
  EXPECT_EQ(fixture.Generator(), before);
  EXPECT_EQ(context.opTypeCheque, 2);
  EXPECT_EQ(fixture.events.names.back(), "pass 6/6");
}

TEST(PreparationTest, StartUpNeedsEveryTableAndBothFiles) {
  {
    ImportFixture fixture("DROP TABLE KVR;");
    // Create alone must fail; no run is started. The error text and the table's name are looked
    // for separately, so the wording between them does not matter.
    const std::string message = FailureOf([&] { ExchangeAndTarget::Create(fixture.MakeSettings()); });
    EXPECT_NE(message.find("Table unknown"), std::string::npos) << message;
    EXPECT_NE(message.find("KVR"), std::string::npos) << message;
  }
  {
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1));
    std::filesystem::remove(fixture.exchange / "detail.DBF");
    // Taken after detail.DBF is removed, so the comparison covers just what Create does to the
    // folder.
    const std::string bytes = fixture.ExchangeBytes();
    EXPECT_EQ(FailureOf([&] { ExchangeAndTarget::Create(fixture.MakeSettings()); }),
              "detail.DBF was not found in " + fixture.exchange.string());
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
  }
}

}  // namespace
}  // namespace paytrans
