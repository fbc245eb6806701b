/*
 * Runs header validation over in-memory cases and checks what it writes back to the header rows
 * and what it returns for the steps that follow. Each test loads headers, and sometimes lines,
 * into an ImportFixture, validates, and compares selected fields as text. The cases fix the order
 * of the checks, the different treatment of cheques and ordinary headers, and the way new IDs are
 * derived. The last test covers input that stops the whole run instead of marking one row.
 */
#include "import/validate_headers.h"

#include <gtest/gtest.h>

#include "tests/support/cheque.h"
#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using demo::Fields;
using demo::OrdinaryHeader;
using demo::With;
using test_support::Cheque;
using test_support::FailureOf;
using test_support::ImportFixture;
using test_support::RowsOf;

const std::vector<std::string> kHeaderView = {"ID", "ERROR", "ACCAZNA", "DESTACCOUN", "PAYTYPE", "OPERATYPE", "BUHPAY"};

// A header whose fields that validation fills hold 7 beforehand, so that a
// field validation must leave alone shows its old value.
Fields Prefilled(Fields header) {
  // None of the values that validation is expected to write below is 7, so a 7 in the result
  // always means the field was not touched.
  for (const char* field : {"ACCAZNA", "DESTACCOUN", "PAYTYPE", "OPERATYPE", "BUHPAY"})
    header = With(std::move(header), field, 7);
  return header;
}

// A cheque that names a recipient, the one demo::OrdinaryHeader names.
Fields ChequeWithRecipient(int id) {
  return With(With(Cheque(id), "INNPOLUCH", "7702000002"), "RS", "40702810900000000001");
}

// The fields still at 7 show how far a header got. An unknown facial account or treasury account
// leaves all five alone, while an unknown recipient comes after ACCAZNA was written, hence
// ACCAZNA=10 with DESTACCOUN=7. Cheques get DESTACCOUN=30 whether their recipient is valid or not,
// so the recipient lookup does not decide their account.
TEST(ValidateHeadersTest, EachCheckAndTheChequeSplit) {
  // Adds the second holder of an INN for the last case, which must resolve to account 50 instead
  // of the usual 10.
  ImportFixture fixture(
      "INSERT INTO ORGANIZATION (ID, INN) VALUES (5, '7705000005');"
      "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (50, 5, '40101810800000010041');");
  struct Case {
    Fields header;
    const char* expected;
  } cases[] = {
      {OrdinaryHeader(1), "ID=901 ERROR= ACCAZNA=10 DESTACCOUN=20 PAYTYPE=1 OPERATYPE=1 BUHPAY=5"},
      {ChequeWithRecipient(2), "ID=902 ERROR= ACCAZNA=10 DESTACCOUN=30 PAYTYPE=1 OPERATYPE=2 BUHPAY=5"},
      {With(Cheque(3), "RS", "nothing"), "ID=903 ERROR= ACCAZNA=10 DESTACCOUN=30 PAYTYPE=1 OPERATYPE=2 BUHPAY=5"},
      {With(OrdinaryHeader(4), "SOURCEFACI", 999),
       "ID=904 ERROR=Неверный Л.С. ACCAZNA=7 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      {With(OrdinaryHeader(5), "SOURCEACC", "40101810800000010042"),
       "ID=905 ERROR=Р/С Казначейства? ACCAZNA=7 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      // The treasury's account number under an organization of another INN.
      {With(OrdinaryHeader(6), "INNKAZNA", "7702000002"),
       "ID=906 ERROR=Р/С Казначейства? ACCAZNA=7 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      {With(OrdinaryHeader(7), "INNPOLUCH", "7799999999"),
       "ID=907 ERROR=Получателя нет в базе ACCAZNA=10 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      {With(With(OrdinaryHeader(8), "PROGINDEX", Value::Null()), "RS", "x"),
       "ID=908 ERROR=Получателя нет в базе ACCAZNA=10 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      {With(OrdinaryHeader(9), "PROGINDEX", 65),
       "ID=909 ERROR= ACCAZNA=10 DESTACCOUN=20 PAYTYPE=1 OPERATYPE=1 BUHPAY=5"},
      // Rejected before: renumbered only, even though every check would fail.
      {With(With(OrdinaryHeader(10), "ERROR", "Исправить сумму"), "SOURCEFACI", 999),
       "ID=910 ERROR=Исправить сумму ACCAZNA=7 DESTACCOUN=7 PAYTYPE=7 OPERATYPE=7 BUHPAY=7"},
      // A treasury whose INN is held by a second organization finds its account there.
      {With(With(OrdinaryHeader(11), "INNKAZNA", "7705000005"), "SOURCEACC", "40101810800000010041"),
       "ID=911 ERROR= ACCAZNA=50 DESTACCOUN=20 PAYTYPE=1 OPERATYPE=1 BUHPAY=5"},
  };
  for (const auto& c : cases) fixture.AddHeader(Prefilled(c.header));

  const Validation validation = fixture.Validate();

  // Rows are matched to cases by index, so headers must come back in the order they were added.
  const auto rows = RowsOf(fixture.Caption(), kHeaderView);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cases[i].expected);
  // The last of eleven headers becomes 900 + 11, and the line offset is raised to the same number.
  EXPECT_EQ(validation.lastHeaderId, 911u);
  EXPECT_EQ(validation.context.lineIdOffset, 911u);
}

TEST(ValidateHeadersTest, RenumberingUsesTheLastHeaderNotTheLargest) {
  // Emptying both tables and adding a single line with ID 100 makes 100 the offset for the new
  // header IDs.
  const char* offset100 =
      "DELETE FROM FACIALFINDETAIL; DELETE FROM FACIALFINCAPTION; INSERT INTO FACIALFINDETAIL (ID) VALUES (100);";
  ImportFixture fixture(offset100);
  // The larger ID goes first, so that last and largest differ: 5 becomes 105, then 3 becomes 103,
  // and 103 must be reported.
  fixture.AddHeader(OrdinaryHeader(5));
  fixture.AddHeader(OrdinaryHeader(3));
  fixture.AddLine(demo::Line(1, 5));

  const Validation validation = fixture.Validate();

  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID"}), (std::vector<std::string>{"ID=105", "ID=103"}));
  EXPECT_EQ(validation.lastHeaderId, 103u);
  EXPECT_EQ(validation.context.lineIdOffset, 103u);
  // The two fields use different offsets. The line's own ID is 1 + 103, the raised line offset,
  // while RECORDIND is 5 + 100, the header offset, so that it still points to header 105.
  EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND"}), (std::vector<std::string>{"ID=104 RECORDIND=105"}));

  // A line offset already above the last header stays as it is.
  ImportFixture above(std::string(offset100) + "INSERT INTO FACIALFINDETAIL (ID) VALUES (200);");
  // A negative ID makes the renumbered header smaller than the offset added to it.
  above.AddHeader(OrdinaryHeader(-50));
  EXPECT_EQ(above.Validate().context.lineIdOffset, 200u);

  // Nothing to renumber: the line offset keeps its value.
  ImportFixture empty(offset100);
  const Validation none = empty.Validate();
  // With no headers, lastHeaderId is 0 and must not pull the line offset down.
  EXPECT_EQ(none.lastHeaderId, 0u);
  EXPECT_EQ(none.context.lineIdOffset, 100u);
}

TEST(ValidateHeadersTest, EmptyIdOrFacialAccountEndsTheRun) {
  for (const char* field : {"ID", "SOURCEFACI"}) {
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1));
    // The ERROR text shows that even a header rejected earlier must have both fields filled, since
    // renumbering and the facial account are read regardless.
    fixture.AddHeader(With(With(OrdinaryHeader(2), field, Value::Null()), "ERROR", "Rejected before"));
    const std::string bytes = fixture.ExchangeBytes();
    EXPECT_EQ(FailureOf([&] { fixture.Run(); }),
              std::string("Invalid variant type conversion: caption.DBF, row 2, field ") + field);
    // The valid first row must not be changed either: a failure at row 2 leaves the exchange data
    // as it was before the run.
    EXPECT_EQ(fixture.ExchangeBytes(), bytes) << field;
  }
}

}  // namespace
}  // namespace paytrans
