// Runs that do not end normally: the built program killed at each step of
// a run and at random moments, a second program started on a busy folder,
// and runs that fail half way. Each must leave every document either wholly
// imported, once, or where it was.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/crash_point.h"
#include "demo/demo_folder.h"
#include "exchange/folder_lock.h"
#include "firebird/fb_api.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "platform/user_names.h"
#include "tests/support/case_copy.h"
#include "tests/support/cheque.h"
#include "tests/support/failure_of.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/sample_exchange.h"
#include "tests/support/test_database.h"

namespace paytrans::test_support {
namespace {

using demo::Fields;
using demo::Line;
using demo::OrdinaryHeader;
using demo::With;

// Appends many rows with one write of each file.
void AppendRows(const std::filesystem::path& file, const std::vector<Fields>& rows) {
  DbfTable table = DbfTable::Open(file);
  for (const auto& row : rows) demo::AppendByName(table, row);
  table.Save();
}

// Valid ordinary and cheque documents of one to three lines, the lines of
// different documents interleaved; a rejection of each kind (facial account,
// recipient, treasury account, a line's classifier); a line with its own
// error under a valid header; a line without a header. Valid documents are
// numbered 101-105, rejected ones 201-204.
void WriteMixedCase(const std::filesystem::path& exchange) {
  AppendRows(
      exchange / "caption.DBF",
      {OrdinaryHeader(1, 101, 600, "Оплата 101"), Cheque(2, 102, 50, "Чек 102"),
       OrdinaryHeader(3, 103, 300, "Оплата 103"), With(OrdinaryHeader(4, 201, 10, "Чужой л/с"), "SOURCEFACI", 999),
       Cheque(5, 104, 70, "Чек 104"), With(OrdinaryHeader(6, 202, 20, "Нет получателя"), "INNPOLUCH", "7799999999"),
       OrdinaryHeader(7, 203, 30, "Неверный КВР"), OrdinaryHeader(8, 105, 80, "Оплата 105"),
       With(OrdinaryHeader(9, 204, 40, "Чужой счёт казначейства"), "SOURCEACC", "40101810000000000999")});
  AppendRows(exchange / "detail.DBF",
             {Line(1, 1, 100, "101-a"), Line(2, 3, 100, "103-a"), Line(3, 1, 200, "101-b"), Line(4, 2, 50, "102-a"),
              Line(5, 4, 10, "201-a"), Line(6, 5, 30, "104-a"), Line(7, 3, 200, "103-b"), Line(8, 6, 20, "202-a"),
              Line(9, 7, 10, "203-a"), With(Line(10, 7, 20, "203-b"), "SOURCEKVR", 999), Line(11, 1, 300, "101-c"),
              Line(12, 5, 40, "104-b"), Line(13, 8, 80, "105-a"),
              With(Line(14, 8, 5, "105-bad"), "ERROR", "Своя ошибка"), Line(15, 99, 1, "orphan")});
}

// A few hundred documents, one in ten rejected, so that a run lasts long
// enough to be killed in each of its steps.
void WriteLargeCase(const std::filesystem::path& exchange, int documents) {
  std::vector<Fields> headers, lines;
  for (int id = 1; id <= documents; ++id) {
    const Fields header = id % 3 == 0 ? Cheque(id, 1000 + id, 30, "Чек") : OrdinaryHeader(id, 1000 + id, 30, "Оплата");
    headers.push_back(id % 10 == 0 ? With(header, "SOURCEFACI", 999) : header);
    lines.push_back(Line(2 * id - 1, id, 10, "Строка 1"));
    lines.push_back(Line(2 * id, id, 20, "Строка 2"));
  }
  AppendRows(exchange / "caption.DBF", headers);
  AppendRows(exchange / "detail.DBF", lines);
}

// The target's rows alone.
std::vector<std::string> TargetRows(const ImportState& state) {
  std::vector<std::string> rows = state.headers;
  rows.insert(rows.end(), state.lines.begin(), state.lines.end());
  return rows;
}

// The PAYTRANS_CRASH_AT value that kills a run at `point`: the first time
// it passes there, or the n-th time when n is given.
std::string CrashAtText(CrashAt point, std::size_t n = 0) {
  std::string text(CrashPointName(point));
  return n == 0 ? text : text + ":" + std::to_string(n);
}

void ExpectFinished(const ProcessOutcome& outcome) {
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out.substr(0, outcome.out.find("Imported documents: ")), "Ждите!!!\nГотово!!!\n");
  EXPECT_EQ(outcome.err, "");
}

// A case and what uninterrupted runs of the built program make of it. A
// run after a finished one imports nothing more but still renumbers the
// rejected rows left in the exchange files and drops lines whose header has
// gone, so a kill after the commit, whose next start finishes the run and
// then runs again, must end as two runs do; a kill before it, as one run.
struct CaseOutcomes {
  ImportState before, once, twice;
  // How long the first run took to start up (until "Ждите!!!") and then to
  // run.
  std::chrono::steady_clock::duration startUp{}, run{};
};

constexpr const char* kRunBegins = "Ждите!!!";

CaseOutcomes RunCleanly(const ImportFixture& fixture) {
  CaseOutcomes outcomes;
  CaseCopy copy(fixture.database, fixture.exchange);
  outcomes.before = ReadImportState(copy.database, copy.exchange);
  const auto start = std::chrono::steady_clock::now();
  PaytransProcess first({"--batch", "--config", copy.config.string()});
  EXPECT_TRUE(first.WaitForOutput(kRunBegins));
  const auto begun = std::chrono::steady_clock::now();
  ExpectFinished(first.Wait());
  outcomes.startUp = begun - start;
  outcomes.run = std::chrono::steady_clock::now() - begun;
  outcomes.once = ReadImportState(copy.database, copy.exchange);
  ExpectFinished(RunBatchProcess(copy.config));
  outcomes.twice = ReadImportState(copy.database, copy.exchange);
  return outcomes;
}

class InterruptedRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mixed_ = std::make_unique<ImportFixture>();
    WriteMixedCase(mixed_->exchange);
    mixedOutcomes_ = std::make_unique<CaseOutcomes>(RunCleanly(*mixed_));
  }
  static void TearDownTestSuite() {
    mixedOutcomes_.reset();
    mixed_.reset();
  }

  static std::unique_ptr<ImportFixture> mixed_;
  static std::unique_ptr<CaseOutcomes> mixedOutcomes_;
};

std::unique_ptr<ImportFixture> InterruptedRunTest::mixed_;
std::unique_ptr<CaseOutcomes> InterruptedRunTest::mixedOutcomes_;

// The reference every kill is compared with: the same on every run, and
// checked against the documents themselves: each valid document once, with
// its lines under its own new ID; each rejected one left with its lines and
// texts.
TEST_F(InterruptedRunTest, UninterruptedRunImportsEachValidDocumentOnce) {
  const CaseOutcomes& o = *mixedOutcomes_;
  CaseCopy copy(mixed_->database, mixed_->exchange);
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(ReadImportState(copy.database, copy.exchange), o.once);

  EXPECT_EQ(QueryRows(copy.database,
                      "SELECT c.DOCNUMBER, c.SUMMA, c.NOTE, COUNT(*) FROM FACIALFINCAPTION c "
                      "WHERE c.ID > 500 GROUP BY 1, 2, 3 ORDER BY 1"),
            (std::vector<std::string>{"101|600|Оплата 101|1", "102|50|Чек 102|1", "103|300|Оплата 103|1",
                                      "104|70|Чек 104|1", "105|80|Оплата 105|1"}));
  EXPECT_EQ(
      QueryRows(copy.database,
                "SELECT c.DOCNUMBER, d.NOTE, d.SUMMA FROM FACIALFINDETAIL d "
                "JOIN FACIALFINCAPTION c ON c.ID = d.CAPTIONID WHERE d.ID > 900 ORDER BY 1, 2"),
      (std::vector<std::string>{"101|101-a|100", "101|101-b|200", "101|101-c|300", "102|102-a|50", "103|103-a|100",
                                "103|103-b|200", "104|104-a|30", "104|104-b|40", "105|105-a|80"}));
  EXPECT_EQ(o.once.lines.size(), o.before.lines.size() + 9);

  EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "caption.DBF"), {"DOCNUMBER", "ERROR"}),
            (std::vector<std::string>{"DOCNUMBER=201 ERROR=Неверный Л.С.", "DOCNUMBER=202 ERROR=Получателя нет в базе",
                                      "DOCNUMBER=203 ERROR=Неверный КВР", "DOCNUMBER=204 ERROR=Р/С Казначейства?"}));
  EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"NOTE", "ERROR"}),
            (std::vector<std::string>{"NOTE=201-a ERROR=", "NOTE=202-a ERROR=", "NOTE=203-a ERROR=",
                                      "NOTE=203-b ERROR=Неверный КВР", "NOTE=105-bad ERROR=Своя ошибка"}));
  EXPECT_FALSE(o.once.staged);
  EXPECT_EQ(TargetRows(o.twice), TargetRows(o.once));
}

TEST_F(InterruptedRunTest, KilledAtEachStepIsFinishedOrUndoneByTheNextStart) {
  const CaseOutcomes& o = *mixedOutcomes_;
  const std::size_t appended = TargetRows(o.once).size() - TargetRows(o.before).size();
  ASSERT_EQ(appended, 14u);
  const std::string originalBytes = ExchangeBytes(mixed_->exchange);
  struct Case {
    std::string point;
    bool committed;         // the target rows were committed before the kill
    bool exchangeAsBefore;  // caption.DBF and detail.DBF not yet written
  } cases[] = {
      {CrashAtText(CrashAt::kValidated), false, true},    {CrashAtText(CrashAt::kAppended, 1), false, true},
      {CrashAtText(CrashAt::kAppended, 2), false, true},  {CrashAtText(CrashAt::kAppended, appended), false, true},
      {CrashAtText(CrashAt::kStaged), false, true},       {CrashAtText(CrashAt::kCommitted), true, true},
      {CrashAtText(CrashAt::kReplacing, 1), true, true},  {CrashAtText(CrashAt::kReplaced, 1), true, false},
      {CrashAtText(CrashAt::kReplacing, 2), true, false}, {CrashAtText(CrashAt::kReplaced, 2), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    CaseCopy copy(mixed_->database, mixed_->exchange);
    const ProcessOutcome killed = RunBatchProcess(copy.config, {"PAYTRANS_CRASH_AT=" + c.point});
    ASSERT_EQ(killed.signal, SIGKILL) << "exit " << killed.exitCode << ": " << killed.err;

    const ImportState afterKill = ReadImportState(copy.database, copy.exchange);
    EXPECT_EQ(TargetRows(afterKill), TargetRows(c.committed ? o.once : o.before));
    if (c.exchangeAsBefore) {
      EXPECT_EQ(ExchangeBytes(copy.exchange), originalBytes);
    }

    ExpectFinished(RunBatchProcess(copy.config));
    EXPECT_EQ(ReadImportState(copy.database, copy.exchange), c.committed ? o.twice : o.once);
  }
}

// Kills at moments spread over a run of a few hundred documents: a few
// during start-up, counted from the start, the rest counted from the moment
// the run begins, spread over the time a whole run took.
TEST_F(InterruptedRunTest, KilledAtAnyMomentIsFinishedOrUndoneByTheNextStart) {
  ImportFixture large;
  WriteLargeCase(large.exchange, 300);
  const CaseOutcomes o = RunCleanly(large);
  ASSERT_GT(TargetRows(o.once).size(), TargetRows(o.before).size());

  struct Kill {
    bool afterRunBegins;
    std::chrono::steady_clock::duration delay;
  };
  std::vector<Kill> kills = {{false, {}}, {false, o.startUp / 2}};
  constexpr int kKillsInRun = 10;
  for (int kill = 0; kill < kKillsInRun; ++kill) kills.push_back({true, o.run * kill / (kKillsInRun - 1)});

  for (const Kill& kill : kills) {
    SCOPED_TRACE(std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(kill.delay).count()) +
                 " µs after " + (kill.afterRunBegins ? "the run began" : "the start"));
    CaseCopy copy(large.database, large.exchange);
    PaytransProcess run({"--batch", "--config", copy.config.string()}, {}, {.ownEngineLocks = true});
    if (kill.afterRunBegins) {
      EXPECT_TRUE(run.WaitForOutput(kRunBegins));
    }
    std::this_thread::sleep_for(kill.delay);
    run.Kill();
    const ProcessOutcome killed = run.Wait();
    EXPECT_TRUE(killed.signal == SIGKILL || killed.exitCode == 0) << killed.exitCode << ": " << killed.err;

    const auto target = TargetRows(ReadImportState(copy.database, copy.exchange));
    EXPECT_TRUE(target == TargetRows(o.before) || target == TargetRows(o.once)) << target.size() << " target rows";

    ExpectFinished(RunBatchProcess(copy.config));
    const ImportState after = ReadImportState(copy.database, copy.exchange);
    EXPECT_TRUE(after == o.once || after == o.twice) << ::testing::PrintToString(after);
  }
}

TEST(SecondInstanceTest, RefusesWhileAnotherHoldsTheFolderAndChangesNothing) {
  ImportFixture fixture;
  WriteMixedCase(fixture.exchange);
  CaseCopy copy(fixture.database, fixture.exchange);
  const ImportState before = ReadImportState(copy.database, copy.exchange);
  const std::string bytesBefore = ExchangeBytes(copy.exchange);
  const auto generator = [&] { return QueryRows(copy.database, "SELECT GEN_ID(G_SHARED, 0) FROM RDB$DATABASE"); };
  const auto generatorBefore = generator();
  {
    const auto lock = FolderLock::Acquire(copy.exchange);
    const ProcessOutcome refused = RunBatchProcess(copy.config);
    EXPECT_EQ(refused.exitCode, 75);  // busy: try again later
    // The holder is named by the lock file: the user and the computer.
    EXPECT_EQ(refused.err, "Another paytrans, of the user " + CurrentUserName() + " on " + CurrentHostName() +
                               ", is already importing from " + copy.exchange.string() +
                               ". Wait until it has finished, then start paytrans again.\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(ReadImportState(copy.database, copy.exchange), before);
    EXPECT_EQ(ExchangeBytes(copy.exchange), bytesBefore);
    EXPECT_EQ(generator(), generatorBefore);
  }
  // The lock was the only obstacle.
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_NE(generator(), generatorBefore);
}

// Runs that fail after rows were appended: the target keeps none of them,
// the exchange files keep every byte, and no journal is left for the next
// start. G_SHARED is the one thing a failed run moves on.
class FailedRunTest : public ::testing::Test {
 protected:
  // `run` performs the run, by default as start-up does.
  void ExpectFailsCleanly(const std::string& expectedPart, std::function<void()> run = {}) {
    if (!run) run = [&] { fixture_.Run(); };
    const ImportState before = ReadImportState(fixture_.database, fixture_.exchange);
    const std::string bytes = fixture_.ExchangeBytes();
    const std::string failure = FailureOf(run);
    EXPECT_NE(failure.find(expectedPart), std::string::npos) << failure;
    EXPECT_EQ(ReadImportState(fixture_.database, fixture_.exchange), before);
    EXPECT_EQ(fixture_.ExchangeBytes(), bytes);
    EXPECT_FALSE(std::filesystem::exists(fixture_.exchange / ".paytrans"));
  }

  ImportFixture fixture_;
};

// A call to the file system failing in turn during a run: before the commit
// the run fails and nothing changes; after it the user is told that the
// documents are in the database and the next start finishes the files,
// each document imported once.
TEST(FileFailureDuringARunTest, IsToldAndFinishedByTheNextStart) {
  using Call = FakeFileSystem::Call;
  const struct {
    const char* step;
    Call call;
    const char* name;
    const char* told;  // %E: the exchange folder
    bool committed;
  } cases[] = {
      {"the journal written", Call::kReplace, "journal",
       "journal could not be saved in %E/.paytrans: Input/output error", false},
      {"caption.DBF's changes", Call::kWrite, "caption.DBF",
       "The documents were added to the database, but the exchange files could not be finished: caption.DBF in %E "
       "could not be written: Input/output error The next start of paytrans finishes them.",
       true},
      {"the journal removed", Call::kRemove, "journal",
       "The documents were added to the database, but the exchange files could not be finished: %E/.paytrans/journal "
       "could not be removed: Input/output error The next start of paytrans finishes them.",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1, 101, 100, "Оплата"));
    fixture.AddLine(Line(1, 1, 100, "101-a"));
    const auto imported = [&] {
      return QueryRows(fixture.database, "SELECT COUNT(*) FROM FACIALFINCAPTION WHERE DOCNUMBER = '101'");
    };
    std::string told;
    {
      FakeFileSystem files;
      files.Fail(c.call, c.name);
      told = FailureOf([&] { fixture.Run(); });
      EXPECT_TRUE(files.Failed());
    }
    std::string expected = c.told;
    expected.replace(expected.find("%E"), 2, fixture.exchange.string());
    EXPECT_EQ(told, expected);
    EXPECT_EQ(imported(), std::vector<std::string>{c.committed ? "1" : "0"});
    fixture.Run();
    EXPECT_EQ(imported(), std::vector<std::string>{"1"});
    EXPECT_EQ(Documents(fixture.exchange / "caption.DBF"), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(fixture.exchange / ".paytrans"));
  }
}

TEST_F(FailedRunTest, ChequePeriodThatIsNoNumber) {
  fixture_.AddHeader(OrdinaryHeader(1, 101, 100, "Оплата"));
  fixture_.AddHeader(Cheque(2, 102, 50, "Чек", "abc"));
  fixture_.AddLine(Line(1, 1, 100, "101-a"));
  fixture_.AddLine(Line(2, 2, 50, "102-a"));
  ExpectFailsCleanly(kInvalidVariantConversion);
}

TEST_F(FailedRunTest, SecondDocumentWithTheSameKey) {
  // Both headers renumber to the same ID; the second insert hits the key.
  fixture_.AddHeader(OrdinaryHeader(1, 101, 100, "Оплата"));
  fixture_.AddHeader(OrdinaryHeader(1, 102, 50, "Оплата"));
  fixture_.AddLine(Line(1, 1, 100, "101-a"));
  ExpectFailsCleanly("violation of PRIMARY or UNIQUE KEY constraint");
}

TEST_F(FailedRunTest, ARefusedRowBeforeABadPeriodIsWhatTheRunReports) {
  // The rows reach the database while the next ones are worked out; the
  // refusal of the second header still comes before the third's PERIOD.
  fixture_.AddHeader(OrdinaryHeader(1, 101, 100, "Оплата"));
  fixture_.AddHeader(OrdinaryHeader(1, 102, 50, "Оплата"));
  fixture_.AddHeader(Cheque(3, 103, 50, "Чек", "abc"));
  fixture_.AddLine(Line(1, 1, 100, "101-a"));
  fixture_.AddLine(Line(2, 3, 50, "103-a"));
  ExpectFailsCleanly("violation of PRIMARY or UNIQUE KEY constraint");
}

TEST_F(FailedRunTest, LineTableLockedByAnotherAttachment) {
  fixture_.AddHeader(OrdinaryHeader(1, 101, 100, "Оплата"));
  fixture_.AddHeader(OrdinaryHeader(2, 102, 50, "Оплата"));
  fixture_.AddLine(Line(1, 1, 100, "101-a"));
  fixture_.AddLine(Line(2, 2, 50, "102-a"));
  // Another attachment reserves the line table for itself. Reading it stays
  // allowed, so the run gets past its preparation and its headers and fails
  // on its first line.
  ExpectFailsCleanly("lock conflict on no wait transaction", [&] {
    auto other = FbConnection::Open(EmbeddedParams(fixture_.database));
    FbStatus status;
    FbRef<Firebird::ITransaction> holding(other->Attachment()->execute(
        &status, nullptr, 0, "SET TRANSACTION NO WAIT RESERVING FACIALFINDETAIL FOR PROTECTED WRITE", 3, nullptr,
        nullptr, nullptr, nullptr));
    fixture_.Run();
  });
}

}  // namespace
}  // namespace paytrans::test_support
