/*
 * Checks how day numbers turn into date text and what an import run records about its documents.
 * The second test fills a fixture with headers and lines, runs the import once, then reads the
 * summary left in the fixture's events. Totals are compared first, then each document against a
 * table in the order the headers were added.
 */
#include "import/run_summary.h"

#include <gtest/gtest.h>

#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using test_support::ImportFixture;

TEST(RunSummaryTest, DayNumbersAsDates) {
  // Day 0 falls on 30.12.1899, so 2 gives 01.01.1900 and -1 gives 29.12.1899. A fraction is
  // dropped: 46370.75 is still 14.12.2026. Past 31.12.9999 the number itself is the text; null
  // gives empty text, and a string passes through unchanged.
  struct Case {
    Value days;
    const char* text;
  } cases[] = {
      {Value(46370.0), "14.12.2026"},   {Value(std::int64_t{2}), "01.01.1900"},
      {Value(46370.75), "14.12.2026"},  {Value(-1.0), "29.12.1899"},
      {Value(-693593.0), "01.01.0001"}, {Value(2958465.0), "31.12.9999"},
      {Value(2958466.0), "2958466"},    {Value::Null(), ""},
      {Value("вчера"), "вчера"},
  };
  for (const auto& c : cases) EXPECT_EQ(DayText(c.days), c.text) << c.days.ToText();
}

// One run with each kind of outcome: imported, rejected by its own check,
// rejected by one of its lines, rejected before the run, and an orphan line.
TEST(RunSummaryTest, EveryDocumentWithItsOutcome) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1, 11, 250.5));
  fixture.AddHeader(With(OrdinaryHeader(2, 12), "SOURCEFACI", 999));
  fixture.AddHeader(OrdinaryHeader(3, 13));
  fixture.AddHeader(With(OrdinaryHeader(4, 14), "ERROR", "Исправить сумму"));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 1));
  fixture.AddLine(Line(3, 3));
  fixture.AddLine(With(Line(4, 3), "SOURCEKCS", 999));
  fixture.AddLine(Line(5, 77));

  fixture.Run();

  const RunSummary& summary = fixture.events.summary;
  EXPECT_EQ(summary.importedDocuments, 1u);
  EXPECT_EQ(summary.importedLines, 2u);
  EXPECT_EQ(summary.rejectedDocuments, 3u);
  EXPECT_EQ(summary.orphanLinesRemoved, 1u);
  // Stops the test here on a wrong size, since the loop below indexes four documents.
  ASSERT_EQ(summary.documents.size(), 4u);
  // Rejected documents still carry a new ID, but their line count is 0, even for document 3 with
  // its two lines.
  struct Expected {
    const char *exchangeId, *newId, *docNumber;
    bool imported;
    std::size_t lines;
    const char *error, *failedLine, *failedCode;
  } expected[] = {
      {"1", "901", "11", true, 2, "", "", ""},
      {"2", "902", "12", false, 0, "Неверный Л.С.", "", ""},
      {"3", "903", "13", false, 0, "Неверный КЦСР", "4", "КЦСР 999"},  // the fourth line of detail.DBF
      {"4", "904", "14", false, 0, "Исправить сумму", "", ""},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const DocumentOutcome& d = summary.documents[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.exchangeId);
    EXPECT_EQ(d.exchangeId, e.exchangeId);
    EXPECT_EQ(d.newId, e.newId);
    EXPECT_EQ(d.docNumber, e.docNumber);
    EXPECT_EQ(d.imported, e.imported);
    EXPECT_EQ(d.lines, e.lines);
    EXPECT_EQ(d.error, e.error);
    EXPECT_EQ(d.failedLine, e.failedLine);
    EXPECT_EQ(d.failedCode, e.failedCode);
    EXPECT_EQ(d.date, "14.12.2026");
    // A rejected document's recipient is named beside its INN.
    EXPECT_EQ(d.recipient,
              e.imported ? "7702000002, 40702810900000000001" : "7702000002 (ООО \"Ромашка\"), 40702810900000000001");
  }
  EXPECT_EQ(summary.documents[0].amount, "250.5");
}

}  // namespace
}  // namespace paytrans
