// What the record of imports lets a run do with rows other programs wrote
// between runs: a row an earlier run marked deleted brought back, a deleted
// slot used for a new row, lines that come before or after their header, a
// header written back with its old ID. Every document ends up once across
// the target and the live exchange rows.
#include "exchange/previous_runs.h"

#include <fstream>

#include <gtest/gtest.h>

#include "dbf/dbf_header.h"
#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"
#include "tests/support/producer_writes.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

// Sets the first byte of `row` (from 0) of an exchange file, as a producer's
// RECALL (' ') or DELETE ('*') does.
void SetRowFlag(const std::filesystem::path& file, std::size_t row, char flag) {
  const DbfTable table = DbfTable::Open(file);
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(table.HeaderLength() + row * table.RecordLength()));
  out.put(flag);
}

std::vector<std::string> TargetDocuments(const ImportFixture& fixture) {
  std::vector<std::string> documents;
  for (const auto& row :
       fixture.Query("SELECT c.DOCNUMBER, (SELECT COUNT(*) FROM FACIALFINDETAIL d WHERE d.CAPTIONID = c.ID) FROM "
                     "FACIALFINCAPTION c WHERE c.ID > 500 ORDER BY 1"))
    documents.push_back(row[0].ToText() + "|" + row[1].ToText());
  return documents;
}

class PreviousRunsTest : public ::testing::Test {
 protected:
  std::filesystem::path CaptionFile() const { return fixture_.exchange / "caption.DBF"; }
  std::filesystem::path DetailFile() const { return fixture_.exchange / "detail.DBF"; }
  ImportFixture fixture_;
};

TEST_F(PreviousRunsTest, RowsBroughtBackAreNotImportedTwice) {
  fixture_.AddHeader(OrdinaryHeader(1, 101));
  fixture_.AddLine(Line(1, 1));
  fixture_.Run();
  // The producer recalls both rows, then reuses nothing: they are as the
  // run left them but for the deleted mark.
  SetRowFlag(CaptionFile(), 0, kDbfLiveRow);
  SetRowFlag(DetailFile(), 0, kDbfLiveRow);
  fixture_.Run();
  EXPECT_EQ(TargetDocuments(fixture_), std::vector<std::string>{"101|1"});
  EXPECT_EQ(fixture_.events.summary.recalledRowsDeleted, 2u);
  EXPECT_EQ(fixture_.Caption().LiveRowCount(), 0u);
  EXPECT_EQ(fixture_.Detail().LiveRowCount(), 0u);
}

TEST_F(PreviousRunsTest, ADeletedSlotUsedForANewDocumentIsImported) {
  fixture_.AddHeader(OrdinaryHeader(1, 101));
  fixture_.AddLine(Line(1, 1));
  fixture_.Run();
  // A dBase program reuses the slot of a deleted row for its next record.
  DbfTable caption = fixture_.Caption();
  caption.Set(0, caption.Field("DOCNUMBER"), Value(std::int64_t{102}));
  caption.Set(0, caption.Field("ID"), Value(std::int64_t{2}));
  DbfTable detail = fixture_.Detail();
  detail.Set(0, detail.Field("RECORDIND"), Value(std::int64_t{2}));
  caption.Save();
  detail.Save();
  SetRowFlag(CaptionFile(), 0, kDbfLiveRow);
  SetRowFlag(DetailFile(), 0, kDbfLiveRow);
  fixture_.Run();
  EXPECT_EQ(TargetDocuments(fixture_), (std::vector<std::string>{"101|1", "102|1"}));
  EXPECT_EQ(fixture_.events.summary.recalledRowsDeleted, 0u);
}

// Lines written before their header: left untouched by the run that finds
// them without it, imported with it by the next.
TEST_F(PreviousRunsTest, LinesThatComeBeforeTheirHeaderWaitForIt) {
  fixture_.AddHeader(OrdinaryHeader(1, 101));
  fixture_.AddLine(Line(1, 1));
  fixture_.Run();
  fixture_.AddLine(Line(7, 7, 70, "Раньше заголовка"));
  fixture_.Run();
  EXPECT_EQ(fixture_.events.summary.linesHeldBack, 1u);
  EXPECT_EQ(fixture_.events.summary.orphanLinesRemoved, 0u);
  EXPECT_EQ(RowsOf(fixture_.Detail(), {"ID", "RECORDIND"}), std::vector<std::string>{"ID=7 RECORDIND=7"});
  fixture_.AddHeader(OrdinaryHeader(7, 107));
  fixture_.Run();
  EXPECT_EQ(TargetDocuments(fixture_), (std::vector<std::string>{"101|1", "107|1"}));
  EXPECT_EQ(fixture_.Detail().LiveRowCount(), 0u);
}

// A late line whose header never comes is removed by the run after the one
// that held it back; a line the first run found is an orphan at once.
TEST_F(PreviousRunsTest, LinesStillWithoutHeaderAreRemovedOneRunLater) {
  fixture_.AddHeader(OrdinaryHeader(1, 101));
  fixture_.AddLine(Line(1, 1));
  fixture_.AddLine(Line(2, 99));
  fixture_.Run();
  EXPECT_EQ(fixture_.events.summary.orphanLinesRemoved, 1u);
  fixture_.AddLine(Line(3, 98));
  fixture_.Run();
  EXPECT_EQ(fixture_.events.summary.linesHeldBack, 1u);
  const auto leftLine = [](const RunSummary& summary) {
    EXPECT_EQ(summary.leftLines.size(), 1u);
    const LeftLine& line = summary.leftLines.at(0);
    return std::to_string(line.row) + " ID=" + line.id + " RECORDIND=" + line.recordInd +
           (line.heldBack ? " held back" : " removed");
  };
  EXPECT_EQ(leftLine(fixture_.events.summary), "3 ID=3 RECORDIND=98 held back");
  fixture_.Run();
  EXPECT_EQ(fixture_.events.summary.linesHeldBack, 0u);
  EXPECT_EQ(fixture_.events.summary.orphanLinesRemoved, 1u);
  EXPECT_EQ(leftLine(fixture_.events.summary), "3 ID=3 RECORDIND=98 removed");
  EXPECT_EQ(fixture_.Detail().LiveRowCount(), 0u);
}

// A line that comes after its header was imported alone follows it into
// the target, under the header's target ID, when the header is still as
// that run wrote it; otherwise it stays, as written, for a person to settle,
// and is never removed as an orphan.
TEST_F(PreviousRunsTest, ALateLineFollowsItsImportedHeaderOrStays) {
  for (const bool headerChanged : {false, true}) {
    SCOPED_TRACE(headerChanged ? "header changed in the target since" : "header as the run wrote it");
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1, 101));
    fixture.AddLine(Line(1, 1));
    fixture.Run();
    if (headerChanged) fixture.Execute("UPDATE FACIALFINCAPTION SET NOTE = 'Правка' WHERE DOCNUMBER = '101'");
    fixture.AddLine(Line(5, 1, 30, "Опоздавшая строка"));
    fixture.Run();
    if (!headerChanged) {
      EXPECT_EQ(TargetDocuments(fixture), std::vector<std::string>{"101|2"});
      EXPECT_EQ(fixture.events.summary.importedLines, 1u);
      EXPECT_EQ(fixture.events.summary.orphanLinesRemoved, 0u);
      EXPECT_EQ(fixture.Detail().LiveRowCount(), 0u);
      continue;
    }
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(fixture.events.summary.linesHeldBack, 1u);
      fixture.Run();
    }
    EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND", "NOTE"}),
              std::vector<std::string>{"ID=5 RECORDIND=1 NOTE=Опоздавшая строка"});
    EXPECT_EQ(TargetDocuments(fixture), std::vector<std::string>{"101|1"});
  }
}

// A producer that writes a header back from a stale buffer undoes the last
// run's renumbering of it, which its lines kept: the run stops instead of
// removing them as orphans.
TEST_F(PreviousRunsTest, AHeaderWithItsOldIdBackStopsTheRun) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(1, 201), "SOURCEFACI", 999));
  fixture_.AddLine(Line(1, 1));
  fixture_.Run();
  const DbfTable after = fixture_.Caption();
  const std::string renumbered = FieldOf(after, 0, "ID").ToText();
  RewriteInPlace(CaptionFile(), 0, "ID", Value(std::int64_t{1}));
  const std::string bytes = fixture_.ExchangeBytes();
  EXPECT_EQ(FailureOf([&] { fixture_.Run(); }),
            "caption.DBF in " + fixture_.exchange.string() +
                ", row 1, has its ID from before the last run (1) again instead of " + renumbered +
                ", which the last run gave it and its lines: a program wrote the row back from an old copy. Nothing "
                "was imported. Set the row's ID to " +
                renumbered +
                " (or have the producing program read the row again before it writes it), then start paytrans "
                "again.");
  EXPECT_EQ(fixture_.ExchangeBytes(), bytes);
}

// Nothing of the record is lost when the run's journal or .paytrans goes.
TEST_F(PreviousRunsTest, TheRecordLivesBesideTheExchangeFiles) {
  fixture_.AddHeader(OrdinaryHeader(1, 101));
  fixture_.AddLine(Line(1, 1));
  fixture_.Run();
  const ImportRecord record = ReadImportRecord(fixture_.exchange);
  ASSERT_EQ(record.runs.size(), 1u);
  EXPECT_EQ(record.runs[0].imported.size(), 1u);
  EXPECT_EQ(record.runs[0].imported[0].exchangeId, 1);
  EXPECT_FALSE(std::filesystem::exists(fixture_.exchange / ".paytrans"));
  std::ofstream(fixture_.exchange / kImportRecordFile, std::ios::binary | std::ios::app) << "x";
  EXPECT_EQ(
      FailureOf([&] {
        fixture_.Run();
      }).rfind("The record of imports " + (fixture_.exchange / kImportRecordFile).string() + " cannot be read: ", 0),
      0u);
}

}  // namespace
}  // namespace paytrans::test_support
