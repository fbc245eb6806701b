// The producing system writes the exchange files while paytrans works on
// them, or between a run interrupted after its commit and the next start;
// another exchange folder's run writes the same target meanwhile. The built
// program is stopped (PAYTRANS_STOP_AT) or killed (PAYTRANS_CRASH_AT) at a
// point of its run, the files are changed, and the program goes on or starts
// again. No row the producer wrote may be lost, none imported twice.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dbf/dbf_table.h"
#include "demo/demo_folder.h"
#include "tests/support/case_copy.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/producer_writes.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

// Three valid documents (101-103, two lines each) and one rejected (201).
void WriteCase(ImportFixture& fixture) {
  fixture.AddHeader(OrdinaryHeader(1, 101, 30, "Оплата 101"));
  fixture.AddHeader(OrdinaryHeader(2, 102, 30, "Оплата 102"));
  fixture.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture.AddHeader(OrdinaryHeader(4, 103, 30, "Оплата 103"));
  for (int header = 1; header <= 4; ++header) {
    fixture.AddLine(Line(2 * header - 1, header, 10, "Строка 1"));
    fixture.AddLine(Line(2 * header, header, 20, "Строка 2"));
  }
}

// The producer's new document 301, numbered as the producer numbers its rows.
void AppendDocument301(const std::filesystem::path& exchange) {
  AppendInPlace(exchange / "caption.DBF", {OrdinaryHeader(50, 301, 70, "Новый 301")});
  AppendInPlace(exchange / "detail.DBF", {Line(60, 50, 70, "Строка 301")});
}

std::vector<std::string> TargetDocuments(const std::filesystem::path& database) {
  return QueryRows(database, "SELECT DOCNUMBER, COUNT(*) FROM FACIALFINCAPTION WHERE ID > 500 GROUP BY 1 ORDER BY 1");
}

std::vector<std::string> ExchangeNotes(const std::filesystem::path& exchange) {
  return RowsOf(DbfTable::Open(exchange / "caption.DBF"), {"DOCNUMBER", "NOTE"});
}

void ExpectFinished(const ProcessOutcome& outcome) {
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out.substr(0, outcome.out.find("Imported documents: ")), "Ждите!!!\nГотово!!!\n");
}

class ProducerDuringRunTest : public ::testing::Test {
 protected:
  ProducerDuringRunTest() { WriteCase(fixture_); }
  ImportFixture fixture_;
};

// A document appended at any point of a run, or after a run killed after its
// commit, stays in the exchange files, and the next run imports it once.
TEST_F(ProducerDuringRunTest, AppendedDocumentIsNeverLost) {
  struct Case {
    std::string point;
    bool kill;  // killed there, else stopped there and continued
  } cases[] = {
      {"validated", false}, {"appended:1", false}, {"staged", false},    {"committed", false},
      {"committed", true},  {"replacing", false},  {"replaced:1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point + (c.kill ? " (killed)" : " (stopped)"));
    CaseCopy copy(fixture_.database, fixture_.exchange);
    if (c.kill) {
      const ProcessOutcome killed = RunBatchProcess(copy.config, {"PAYTRANS_CRASH_AT=" + c.point});
      ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
      AppendDocument301(copy.exchange);
      ExpectFinished(RunBatchProcess(copy.config));
    } else {
      PaytransProcess run({"--batch", "--config", copy.config.string()}, {"PAYTRANS_STOP_AT=" + c.point});
      ASSERT_TRUE(run.WaitUntilStopped());
      AppendDocument301(copy.exchange);
      run.Continue();
      ExpectFinished(run.Wait());
      // The run read its files before the producer wrote: 301 waits for the
      // next run, untouched.
      EXPECT_EQ(ExchangeNotes(copy.exchange),
                (std::vector<std::string>{"DOCNUMBER=201 NOTE=Чужой л/с", "DOCNUMBER=301 NOTE=Новый 301"}));
      EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"ID", "NOTE"}).back(), "ID=60 NOTE=Строка 301");
      ExpectFinished(RunBatchProcess(copy.config));
    }
    EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1", "301|1"}));
    EXPECT_EQ(QueryRows(copy.database, "SELECT COUNT(*) FROM FACIALFINDETAIL WHERE SUMMA = 70"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "caption.DBF"), {"DOCNUMBER"}),
              (std::vector<std::string>{"DOCNUMBER=201"}));
    EXPECT_FALSE(std::filesystem::exists(copy.exchange / ".paytrans"));
  }
}

// A row the run read, changed by the producer before the commit: the run
// fails and changes nothing; after the commit: the producer's change is kept,
// the run's journal waits in .paytrans, and no start imports anything until
// the user has settled it.
TEST_F(ProducerDuringRunTest, RowRewrittenDuringTheRun) {
  for (const char* point : {"validated", "staged", "committed"}) {
    SCOPED_TRACE(point);
    const bool committed = std::string(point) == "committed";
    CaseCopy copy(fixture_.database, fixture_.exchange);
    const ImportState before = ReadImportState(copy.database, copy.exchange);
    PaytransProcess run({"--batch", "--config", copy.config.string()}, {std::string("PAYTRANS_STOP_AT=") + point});
    ASSERT_TRUE(run.WaitUntilStopped());
    RewriteInPlace(copy.exchange / "caption.DBF", 2, "NOTE", "Исправлено");
    const std::string rewritten = ExchangeBytes(copy.exchange);
    run.Continue();
    const ProcessOutcome outcome = run.Wait();
    EXPECT_EQ(outcome.exitCode, 75);  // the files changed under the run: try again later
    const std::string file = "caption.DBF in " + copy.exchange.string();
    EXPECT_NE(outcome.err.find(file + (committed ? " was changed by another program after the run's documents were "
                                                   "added to the database"
                                                 : " was changed by another program while paytrans was importing")),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(ExchangeBytes(copy.exchange), rewritten);
    const ImportState after = ReadImportState(copy.database, copy.exchange);
    EXPECT_EQ(after.staged, committed);
    if (committed) {
      EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1"}));
      const ProcessOutcome again = RunBatchProcess(copy.config);
      EXPECT_EQ(again.exitCode, 1);
      EXPECT_NE(again.err.find(file + " was changed by another program after"), std::string::npos) << again.err;
      EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1"}));
    } else {
      EXPECT_EQ(after.headers, before.headers);
      EXPECT_EQ(after.lines, before.lines);
    }
  }
}

// A producer that locks the file while it writes holds the run off; the run
// gives up with a message and changes nothing.
TEST_F(ProducerDuringRunTest, LockedFileHoldsTheRunOff) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const std::string bytes = ExchangeBytes(copy.exchange);
  const int producer = ::open((copy.exchange / "detail.DBF").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(producer, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(producer, F_SETLK, &lock), 0);
  const ProcessOutcome refused = RunBatchProcess(copy.config);
  ::close(producer);
  EXPECT_EQ(refused.exitCode, 75);  // busy: try again later
  EXPECT_EQ(refused.err, "detail.DBF in " + copy.exchange.string() +
                             " is being written by another program, which holds a lock on it. Wait until it has "
                             "finished, then start paytrans again.\n");
  EXPECT_EQ(ExchangeBytes(copy.exchange), bytes);
  EXPECT_EQ(TargetDocuments(copy.database), std::vector<std::string>{});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1"}));
}

// The exchange files stay what they are: a symbolic link stays a link to the
// file that gets the finished rows, which keeps its owner and mode; a
// read-only file is refused before anything changes.
TEST_F(ProducerDuringRunTest, ExchangeFilesKeepWhatTheyAre) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const auto real = copy.dir / "real";
  std::filesystem::create_directories(real);
  std::filesystem::rename(copy.exchange / "caption.DBF", real / "caption.DBF");
  std::filesystem::create_symlink(real / "caption.DBF", copy.exchange / "caption.DBF");
  const auto detail = copy.exchange / "detail.DBF";
  ASSERT_EQ(::chown(detail.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(detail.c_str(), 0664), 0);

  ASSERT_EQ(::chmod((real / "caption.DBF").c_str(), 0444), 0);
  const std::string bytes = ExchangeBytes(copy.exchange);
  const ProcessOutcome refused = RunBatchProcess(copy.config);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("caption.DBF in " + copy.exchange.string() + " is read-only for paytrans"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(ExchangeBytes(copy.exchange), bytes);
  EXPECT_EQ(TargetDocuments(copy.database), std::vector<std::string>{});

  ASSERT_EQ(::chmod((real / "caption.DBF").c_str(), 0644), 0);
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_TRUE(std::filesystem::is_symlink(copy.exchange / "caption.DBF"));
  EXPECT_EQ(RowsOf(DbfTable::Open(real / "caption.DBF"), {"DOCNUMBER"}), (std::vector<std::string>{"DOCNUMBER=201"}));
  struct stat info {};
  ASSERT_EQ(::stat(detail.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  // Imported once: the link's file no longer holds the imported documents.
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1"}));
}

// A run killed after staging, then another exchange folder's run committing
// the same new IDs into the same target: the restart must not take that row
// for its own commit and drop its documents. The target holds no row of the
// killed run, so the restart knows it never committed: its documents are
// imported once.
TEST_F(ProducerDuringRunTest, AnotherFoldersRunWithTheSameIdsIsNotTakenForTheCommit) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const ProcessOutcome killed = RunBatchProcess(copy.config, {"PAYTRANS_CRASH_AT=staged"});
  ASSERT_EQ(killed.signal, SIGKILL) << killed.err;

  const auto other = copy.dir / "other";
  demo::CreateEmptyExchange(other);
  AppendInPlace(other / "caption.DBF", {OrdinaryHeader(1, 401, 30, "Другая папка")});
  AppendInPlace(other / "detail.DBF", {Line(1, 1, 30, "Строка 401")});
  const auto otherConfig = copy.dir / "other.ini";
  std::ofstream(otherConfig) << "[1c]\npath = " << other.string() << "\n[tolm]\nserver = " << copy.database.string()
                             << "\nuser = sysdba\n";
  ExpectFinished(RunBatchProcess(otherConfig));
  ASSERT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"401|1"}));

  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_FALSE(std::filesystem::exists(copy.exchange / ".paytrans" / "journal"));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1", "401|1"}));
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "103|1", "401|1"}));
}

}  // namespace
}  // namespace paytrans::test_support
