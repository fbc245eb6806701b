#include "import/validate_lines.h"

#include <gtest/gtest.h>

#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using demo::Fields;
using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using test_support::FailureOf;
using test_support::ImportFixture;
using test_support::RowsOf;

// Code 65535 exists in KVR and KCSR, code -1 in KCSR only: a small-integer
// -1 must be looked up as 65535 in KVR, KESR, KVSR and KFSR and as -1 in KCSR.
const char* kExtraCodes =
    "INSERT INTO KVR (ID) VALUES (65535); INSERT INTO KCSR (ID) VALUES (-1);"
    "INSERT INTO KCSR (ID) VALUES (65535);";

TEST(ValidateLinesTest, EachCheckItsTextAndTheHeaderItMarks) {
  ImportFixture fixture(kExtraCodes);
  struct Case {
    Fields line;
    const char* lineView;  // ERROR SURFINTYP SURCMNSTP SOURCEFAC SURFINSUR after the run
    const char* headerError;
  } cases[] = {
      {With(With(Line(0, 0), "SOURCEFAC", 5), "SURFINSUR", 5),
       "ERROR= SURFINTYP=2 SURCMNSTP=801 SOURCEFAC=0 SURFINSUR=0", ""},
      // An unknown facial account rejects the header too, so that the document stays whole.
      {With(Line(0, 0), "SOURCEFACI", 998),
       "ERROR=Неверный Л.С. SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный Л.С."},
      {With(Line(0, 0), "SOURCEKVR", 999),
       "ERROR=Неверный КВР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КВР"},
      {With(Line(0, 0), "SOURCEKES", 999),
       "ERROR=Неверный КЭСР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КЭСР"},
      {With(Line(0, 0), "SOURCEKVS", 999),
       "ERROR=Неверный КВСР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КВСР"},
      {With(Line(0, 0), "SOURCEKCS", 999),
       "ERROR=Неверный КЦСР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КЦСР"},
      {With(Line(0, 0), "SOURCEKFS", 999),
       "ERROR=Неверный КФСР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КФСР"},
      // The first failing classifier decides.
      {With(With(Line(0, 0), "SOURCEKVR", 999), "SOURCEKCS", 999),
       "ERROR=Неверный КВР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КВР"},
      // -1 is 65535 for the small-integer classifiers, -1 for KCSR.
      {With(With(Line(0, 0), "SOURCEKVR", -1), "SOURCEKCS", -1),
       "ERROR= SURFINTYP=2 SURCMNSTP=801 SOURCEFAC=0 SURFINSUR=0", ""},
      {With(Line(0, 0), "SOURCEKVS", -1),
       "ERROR=Неверный КВСР SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", "Неверный КВСР"},
      // Rejected before: not checked again, and its header is not marked.
      {With(With(Line(0, 0), "ERROR", "Старая ошибка"), "SOURCEKVR", 999),
       "ERROR=Старая ошибка SURFINTYP= SURCMNSTP= SOURCEFAC= SURFINSUR=", ""},
  };
  int id = 1;
  for (const auto& c : cases) {
    fixture.AddHeader(OrdinaryHeader(id));
    fixture.AddLine(With(With(c.line, "ID", id), "RECORDIND", id));
    ++id;
  }

  fixture.Validate();

  const auto lines = RowsOf(fixture.Detail(), {"ERROR", "SURFINTYP", "SURCMNSTP", "SOURCEFAC", "SURFINSUR"});
  const auto headers = RowsOf(fixture.Caption(), {"ERROR"});
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], cases[i].lineView) << "case " << i;
    EXPECT_EQ(headers[i], std::string("ERROR=") + cases[i].headerError) << "case " << i;
  }
}

TEST(ValidateLinesTest, RenumberingAndTheFirstTextThatReachesAHeader) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddHeader(With(OrdinaryHeader(2), "SOURCEFACI", 999));
  fixture.AddLine(With(Line(1, 1), "SOURCEKFS", 999));
  fixture.AddLine(With(Line(2, 1), "SOURCEKVR", 999));
  fixture.AddLine(With(Line(3, 2), "SOURCEKES", 999));     // its header keeps its own text
  fixture.AddLine(With(Line(4, 50), "SOURCEKES", 999));    // an orphan marks nothing
  fixture.AddLine(With(Line(5, 2), "ID", Value::Null()));  // an empty line ID stays empty

  const RunContext context = fixture.Validate().context;

  EXPECT_EQ(context.lineIdOffset, 902u);
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}),
            (std::vector<std::string>{"ID=901 ERROR=Неверный КФСР", "ID=902 ERROR=Неверный Л.С."}));
  EXPECT_EQ(
      RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR"}),
      (std::vector<std::string>{"ID=903 RECORDIND=901 ERROR=Неверный КФСР", "ID=904 RECORDIND=901 ERROR=Неверный КВР",
                                "ID=905 RECORDIND=902 ERROR=Неверный КЭСР", "ID=906 RECORDIND=950 ERROR=Неверный КЭСР",
                                "ID= RECORDIND=902 ERROR="}));
}

TEST(ValidateLinesTest, EmptyValuesThatMustBeNumbersEndTheRun) {
  struct Case {
    Fields line;
    const char* field;
  } cases[] = {
      {With(With(Line(1, 1), "RECORDIND", Value::Null()), "ERROR", "Rejected before"), "RECORDIND"},
      {With(With(Line(1, 1), "SOURCEFACI", Value::Null()), "ERROR", "Rejected before"), "SOURCEFACI"},
      {With(Line(1, 1), "SOURCEKFS", Value::Null()), "SOURCEKFS"},
  };
  for (const auto& c : cases) {
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(c.line);
    const std::string bytes = fixture.ExchangeBytes();
    EXPECT_EQ(FailureOf([&] { fixture.Run(); }),
              std::string("Invalid variant type conversion: detail.DBF, row 1, field ") + c.field);
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
  }
  // An empty code on a line whose facial account is unknown is never read.
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(With(With(Line(1, 1), "SOURCEKFS", Value::Null()), "SOURCEFACI", 998));
  EXPECT_NO_THROW(fixture.Run());
}

}  // namespace
}  // namespace paytrans
