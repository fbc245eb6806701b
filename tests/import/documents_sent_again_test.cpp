#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "import/duplicate_documents.h"
#include "import/error_texts.h"
#include "presentation/rejected_documents.h"
#include "tests/support/import_fixture.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using test_support::ImportFixture;
using test_support::RowsOf;

// Today as a day number from 30 December 1899, so that the documents lie in
// the history's years whenever the tests run.
double Today() { return static_cast<double>(std::time(nullptr) / 86400 + 25569); }

demo::Fields Header(int id, int docNumber, double summa = 100) {
  return With(OrdinaryHeader(id, docNumber, summa), "DOCUMENTD", Today());
}

// A target prepared for paytrans, which keeps the history of imports.
struct SentAgainFixture : ImportFixture {
  std::size_t TargetHeaders() { return Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").size(); }
  std::vector<std::string> LiveHeaders() { return RowsOf(Caption(), {"DOCNUMBER", "ERROR"}); }
};

TEST(DocumentsSentAgainTest, ADocumentSentAgainUnderANewIdIsRejectedAndStays) {
  SentAgainFixture fixture;
  fixture.AddHeader(Header(1, 5));
  fixture.AddLines({Line(1, 1, 60), Line(2, 1, 40)});
  fixture.Run();
  ASSERT_EQ(fixture.TargetHeaders(), 1u);
  const std::string firstId = fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").at(0).at(0).ToText();

  // The producer sends it again, its lines in another order, beside a new one.
  fixture.AddHeaders({Header(7, 5), Header(8, 6)});
  fixture.AddLines({Line(11, 7, 40), Line(12, 7, 60), Line(13, 8)});
  fixture.Run();

  EXPECT_EQ(fixture.TargetHeaders(), 2u);
  EXPECT_EQ(fixture.LiveHeaders(), std::vector<std::string>{std::string("DOCNUMBER=5 ERROR=") + kAlreadyImported});
  EXPECT_EQ(fixture.Detail().LiveRowCount(), 2u);
  const RunSummary& summary = fixture.events.summary;
  ASSERT_EQ(summary.documents.size(), 2u);
  EXPECT_EQ(summary.documents[0].error, kAlreadyImported);
  const double firstRun = fixture.Query("SELECT RUN_AT FROM PAYTRANS_DOCUMENTS").at(0).at(0).ToFloat();
  const std::string shown = std::string(kAlreadyImported) + " (ID " + firstId + ", " + DayText(Value(firstRun)) + ")";
  EXPECT_EQ(RejectedDocumentRows(summary).at(0).at(4), shown);
  EXPECT_TRUE(summary.documents[1].imported);

  // A later run judges it again, and keeps it.
  fixture.Run();
  EXPECT_EQ(fixture.TargetHeaders(), 2u);
  EXPECT_EQ(fixture.LiveHeaders(), std::vector<std::string>{std::string("DOCNUMBER=5 ERROR=") + kAlreadyImported});
}

TEST(DocumentsSentAgainTest, EqualDocumentsOfOneRunAreAllImported) {
  SentAgainFixture fixture;
  fixture.AddHeaders({Header(1, 0), Header(2, 0)});
  fixture.AddLines({Line(1, 1), Line(2, 2)});
  fixture.Run();
  EXPECT_EQ(fixture.TargetHeaders(), 2u);
  EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);
  // Each document's history row is written by the transaction that appended
  // its header.
  const auto written = fixture.Query(
      "SELECT d.RDB$RECORD_VERSION, d.RUN_TRANSACTION, c.RDB$RECORD_VERSION FROM PAYTRANS_DOCUMENTS d JOIN "
      "FACIALFINCAPTION c ON c.ID = d.TARGET_ID");
  ASSERT_EQ(written.size(), 2u);
  for (const auto& row : written) {
    EXPECT_EQ(row.at(0).ToInteger(), row.at(2).ToInteger());
    EXPECT_EQ(row.at(1).ToInteger(), row.at(2).ToInteger());
  }
}

// A rejected duplicate goes on as a new document once the earlier import is
// gone from the target, or once an accountant allows it again; an allowance
// is used up by the import it allowed.
TEST(DocumentsSentAgainTest, AnEarlierImportGoneOrAnAllowanceLetsItThrough) {
  for (const bool allowance : {false, true}) {
    SCOPED_TRACE(allowance ? "allowed again" : "deleted from the target");
    SentAgainFixture fixture;
    fixture.AddHeader(Header(1, 5));
    fixture.AddLine(Line(1, 1));
    fixture.Run();
    fixture.AddHeader(Header(2, 5));
    fixture.AddLine(Line(2, 2));
    fixture.Run();
    ASSERT_EQ(fixture.TargetHeaders(), 1u);

    if (allowance) {
      auto connection = FbConnection::Open(test_support::EmbeddedParams(fixture.database));
      const auto digests = fixture.Query("SELECT DOC_MONTH, DIGEST FROM PAYTRANS_DOCUMENTS");
      RecordAllowances(*connection, {{static_cast<int>(digests.at(0).at(0).ToInteger()), digests.at(0).at(1).Text()}});
    } else {
      fixture.Execute("DELETE FROM FACIALFINDETAIL WHERE ID > 900; DELETE FROM FACIALFINCAPTION WHERE ID > 500;");
    }
    fixture.Run();
    EXPECT_EQ(fixture.TargetHeaders(), allowance ? 2u : 1u);
    EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);

    // Sent a third time: rejected again.
    fixture.AddHeader(Header(3, 5));
    fixture.AddLine(Line(3, 3));
    fixture.Run();
    EXPECT_EQ(fixture.TargetHeaders(), allowance ? 2u : 1u);
    EXPECT_EQ(fixture.LiveHeaders(), std::vector<std::string>{std::string("DOCNUMBER=5 ERROR=") + kAlreadyImported});
  }
}

// Documents dated before the history's years are neither checked nor
// recorded; a target without the history's tables imports as before.
TEST(DocumentsSentAgainTest, OnlyTheHistorysYearsAreChecked) {
  SentAgainFixture fixture;
  const double threeYearsAgo = Today() - 3 * 366;
  fixture.AddHeader(With(OrdinaryHeader(1, 5), "DOCUMENTD", threeYearsAgo));
  fixture.AddLine(Line(1, 1));
  fixture.Run();
  fixture.AddHeader(With(OrdinaryHeader(2, 5), "DOCUMENTD", threeYearsAgo));
  fixture.AddLine(Line(2, 2));
  fixture.Run();
  EXPECT_EQ(fixture.TargetHeaders(), 2u);
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM PAYTRANS_DOCUMENTS").at(0).at(0).ToInteger(), 0);
}

// The accountant's override in batch: paytrans --allow-again, then a run
// imports the document once; the batch output names the earlier import.
TEST(DocumentsSentAgainTest, AllowAgainFromTheCommandLine) {
  SentAgainFixture fixture;
  const auto config = fixture.dir / "paytrans.ini";
  std::ofstream(config) << "[1c]\npath = " << fixture.exchange.string()
                        << "\n[tolm]\nserver = " << fixture.database.string() << "\n";
  fixture.AddHeader(Header(1, 5));
  fixture.AddLine(Line(1, 1));
  ASSERT_EQ(test_support::RunBatchProcess(config).exitCode, 0);
  fixture.AddHeaders({Header(2, 5), Header(3, 6)});
  fixture.AddLines({Line(2, 2), Line(3, 3)});
  const test_support::ProcessOutcome rejected = test_support::RunBatchProcess(config);
  EXPECT_EQ(rejected.exitCode, 0) << rejected.err;
  EXPECT_NE(rejected.out.find(std::string(kAlreadyImported) + " (ID 901, "), std::string::npos) << rejected.out;
  ASSERT_EQ(fixture.TargetHeaders(), 2u);

  const auto allow = [&config] {
    test_support::PaytransProcess process({"--allow-again", "--config", config.string()});
    return process.Wait();
  };
  const test_support::ProcessOutcome allowed = allow();
  EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
  EXPECT_EQ(allowed.out, "Documents the next run imports once more: 1.\n");
  EXPECT_EQ(test_support::RunBatchProcess(config).exitCode, 0);
  EXPECT_EQ(fixture.TargetHeaders(), 3u);
  EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);
  EXPECT_EQ(allow().out, "Documents the next run imports once more: 0.\n");
}

TEST(DocumentsSentAgainTest, TheHistorysFirstMonth) {
  const struct {
    int current, years, oldest;
  } cases[] = {{202612, 2, 202501}, {202601, 2, 202501}, {202603, 1, 202601}, {202603, 5, 202201}, {202603, 0, 202601}};
  for (const auto& c : cases) EXPECT_EQ(OldestKeptMonth(c.current, c.years), c.oldest) << c.current << " " << c.years;
}

}  // namespace
}  // namespace paytrans
