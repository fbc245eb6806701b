// The run journal on real exchange files, without a target: rows appended or
// changed after staging, journals that cannot be read, recovery after each
// answer about the marker row. Where the system cannot put a file in place of
// one held open (wine), the cases that finish a replacement are left out; the
// rest run there too.
#include "exchange/run_journal.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "platform/durable_replacement.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/producer_writes.h"
#include "tests/support/staged_exchange.h"
#include "tests/support/temp_dir.h"

namespace paytrans::testing {
namespace {

using demo::OrdinaryHeader;

constexpr const char* kCannotReplace = "this system cannot put a file in place of one held open";

TEST(RunJournalTest, RowsAppendedAfterStagingFollowTheFinishedRows) {
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  if (!ReplacesFilesHeldOpen(exchange)) GTEST_SKIP() << kCannotReplace;
  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  AppendInPlace(exchange / "caption.DBF", {OrdinaryHeader(3, 301), OrdinaryHeader(4, 302)});
  journal.CheckExchangeFiles();
  journal.Complete();
  EXPECT_EQ(Documents(exchange / "caption.DBF"),
            (std::vector<std::string>{"DOCNUMBER=102", "DOCNUMBER=301", "DOCNUMBER=302"}));
  EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), 1u);
}

TEST(RunJournalTest, RowChangedAfterStagingFailsTheCheckAndComplete) {
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  if (!ReplacesFilesHeldOpen(exchange)) GTEST_SKIP() << kCannotReplace;
  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  RewriteInPlace(exchange / "detail.DBF", 1, "NOTE", "Исправлено");
  const std::string detailBytes = FileText(exchange / "detail.DBF");
  EXPECT_EQ(FailureOf([&] { journal.CheckExchangeFiles(); }),
            "detail.DBF in " + exchange.string() +
                " was changed by another program while paytrans was importing: rows paytrans had read were changed "
                "or removed. Nothing was imported; start paytrans again.");
  const std::string failure = FailureOf([&] { journal.Complete(); });
  EXPECT_NE(failure.find("detail.DBF in " + exchange.string() + " was changed by another program after"),
            std::string::npos)
      << failure;
  EXPECT_NE(failure.find("kept in " + (exchange / ".paytrans").string()), std::string::npos) << failure;
  EXPECT_EQ(FileText(exchange / "detail.DBF"), detailBytes);
  // caption.DBF, unchanged by the producer, was put in place; detail.DBF kept
  // as the producer left it, its finished file kept.
  EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
  EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), 2u);
  EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "detail.DBF"));
  EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "journal"));
}

// Journals that are damaged: nothing is decided from them, nothing dropped.
TEST(RunJournalTest, AJournalThatCannotBeReadKeepsEverything) {
  const std::string good = "file caption caption.DBF ";
  const std::string cases[] = {
      "",
      "garbage\n",
      "caption caption.DBF\ndetail detail.DBF\nmarker FACIALFINCAPTION 501\n",  // an older journal
      "@marker FACIALFINCAPTION 12abc 77\n",
      "@marker FACIALFINCAPTION 501 77x\n",
      "@marker FACIALFINCAPTION -501 77\n",
      "@marker FACIALFINCAPTION 501\n",
      "@marker ORGANIZATION 501 77\n",
      "@marker FACIALFINCAPTION; 501 77\n",
      "@marker none\n",  // no end line
      "@marker none\nend\nmore\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    RunJournal journal(exchange);
    StageFirstDocumentImported(journal, exchange);
    const auto journalFile = exchange / ".paytrans" / "journal";
    std::string written = text;
    if (!text.empty() && text[0] == '@') {
      // The real journal's file lines, then the damaged rest.
      const std::string real = FileText(journalFile);
      written = real.substr(0, real.find("marker ")) + text.substr(1);
    }
    std::ofstream(journalFile, std::ios::trunc) << written;
    const std::string bytes = ExchangeBytes(exchange);
    bool asked = false;
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { journal.Complete(); },
                                                                  [&] {
                                                                    journal.Recover([&](const RunJournal::Marker&) {
                                                                      asked = true;
                                                                      return RunJournal::MarkerRow::kWrittenByTheRun;
                                                                    });
                                                                  }}) {
      const std::string failure = FailureOf(attempt);
      EXPECT_EQ(failure.rfind("The journal of an interrupted run, " + journalFile.string() + ", cannot be read: ", 0),
                0u)
          << failure;
      EXPECT_NE(failure.find("kept in " + (exchange / ".paytrans").string()), std::string::npos) << failure;
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(ExchangeBytes(exchange), bytes);
    EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "caption.DBF"));
    EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "detail.DBF"));
  }
}

TEST(RunJournalTest, RecoverFollowsTheMarkerRow) {
  for (const auto row : {RunJournal::MarkerRow::kMissing, RunJournal::MarkerRow::kWrittenByTheRun,
                         RunJournal::MarkerRow::kWrittenByAnother}) {
    SCOPED_TRACE(static_cast<int>(row));
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    if (row == RunJournal::MarkerRow::kWrittenByTheRun && !ReplacesFilesHeldOpen(exchange)) continue;
    const std::string bytes = ExchangeBytes(exchange);
    RunJournal journal(exchange);
    StageFirstDocumentImported(journal, exchange);
    RunJournal::Marker asked;
    const std::string failure = FailureOf([&] {
      RunJournal(exchange).Recover([&](const RunJournal::Marker& marker) {
        asked = marker;
        return row;
      });
    });
    EXPECT_EQ(asked.table, "FACIALFINCAPTION");
    EXPECT_EQ(asked.id, 501);
    EXPECT_EQ(asked.transaction, 77);
    switch (row) {
      case RunJournal::MarkerRow::kMissing:
        EXPECT_EQ(failure, "(no failure)");
        EXPECT_EQ(ExchangeBytes(exchange), bytes);
        EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
        break;
      case RunJournal::MarkerRow::kWrittenByTheRun:
        EXPECT_EQ(failure, "(no failure)");
        EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
        EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
        break;
      case RunJournal::MarkerRow::kWrittenByAnother:
        EXPECT_NE(failure.find("the row with ID 501 in FACIALFINCAPTION"), std::string::npos) << failure;
        EXPECT_EQ(ExchangeBytes(exchange), bytes);
        EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "journal"));
        break;
    }
  }
}

}  // namespace
}  // namespace paytrans::testing
