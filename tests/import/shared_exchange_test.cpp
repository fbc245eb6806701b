// The exchange files shared as dBase programs share them: the producing
// system keeps them open, waits for locks, renames a new file in, or removes
// a "stale" paytrans.lock, while the built program runs. Invariant: every
// document ends up exactly once across the target and the live exchange
// rows.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "dbf/dbf_table.h"
#include "demo/demo_folder.h"
#include "tests/support/case_copy.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/producer_writes.h"
#include "tests/support/test_database.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

// The producer's end of a table: a descriptor held open with a shared flock,
// as xBase runtimes hold the tables they use.
class OpenTable {
 public:
  explicit OpenTable(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_SH | LOCK_NB), 0);
  }
  ~OpenTable() { ::close(fd_); }
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

  // Appends `row` through the held descriptor, as the producer does: the row
  // over the end mark, a new end mark, then the count. `path` gives the
  // table's layout.
  void Append(const std::filesystem::path& path, const demo::Fields& row) {
    DbfTable table = DbfTable::FromBytes(path, ReadAll());
    const std::size_t before = table.RowCount();
    demo::AppendByName(table, row);
    const std::size_t from = table.HeaderLength() + before * table.RecordLength();
    Write(from, std::string(table.Image().substr(from)) + "\x1A");
    std::string count(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) count[i] = static_cast<char>((table.RowCount() >> (8 * i)) & 0xFF);
    Write(4, count);
  }

 private:
  std::string ReadAll() const {
    std::string bytes(static_cast<std::size_t>(::lseek(fd_, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(fd_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    return bytes;
  }
  void Write(std::size_t at, const std::string& bytes) {
    EXPECT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
  }
  int fd_;
};

std::vector<std::string> TargetDocuments(const std::filesystem::path& database) {
  return QueryRows(database, "SELECT DOCNUMBER, COUNT(*) FROM FACIALFINCAPTION WHERE ID > 500 GROUP BY 1 ORDER BY 1");
}

std::vector<std::string> ExchangeDocuments(const std::filesystem::path& exchange) {
  return RowsOf(DbfTable::Open(exchange / "caption.DBF"), {"DOCNUMBER"});
}

void ExpectFinished(const ProcessOutcome& outcome) {
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

class SharedExchangeTest : public ::testing::Test {
 protected:
  SharedExchangeTest() {
    fixture_.AddHeader(OrdinaryHeader(1, 101, 30, "Оплата 101"));
    fixture_.AddHeader(OrdinaryHeader(2, 102, 30, "Оплата 102"));
    fixture_.AddLine(Line(1, 1, 30, "Строка 101"));
    fixture_.AddLine(Line(2, 2, 30, "Строка 102"));
  }
  ImportFixture fixture_;
};

// A producer that keeps both tables open runs beside paytrans, and what it
// appends afterwards through its open descriptors lands in the files paytrans
// reads next.
TEST_F(SharedExchangeTest, AProducerHoldingTheTablesOpenLosesNothing) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  OpenTable caption(copy.exchange / "caption.DBF");
  OpenTable detail(copy.exchange / "detail.DBF");
  ExpectFinished(RunBatchProcess(copy.config));
  caption.Append(copy.exchange / "caption.DBF", OrdinaryHeader(50, 301, 70, "Новый 301"));
  detail.Append(copy.exchange / "detail.DBF", Line(60, 50, 70, "Строка 301"));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=301"});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{});
}

// A producer waiting for its lock on the table while paytrans runs gets it
// on the file paytrans changed, and writes into that one.
TEST_F(SharedExchangeTest, AProducerWaitingForItsLockWritesIntoTheFileTheRunChanged) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  PaytransProcess run({"--batch", "--config", copy.config.string()}, {"PAYTRANS_STOP_AT=validated"});
  ASSERT_TRUE(run.WaitUntilStopped());
  std::thread producer([&] {
    const int fd = ::open((copy.exchange / "caption.DBF").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLKW, &lock), 0);  // waits for the run
    ::close(fd);
    AppendInPlace(copy.exchange / "caption.DBF", {OrdinaryHeader(50, 301, 70, "Новый 301")});
    AppendInPlace(copy.exchange / "detail.DBF", {Line(60, 50, 70, "Строка 301")});
  });
  run.Continue();
  ExpectFinished(run.Wait());
  producer.join();
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=301"});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
}

// A producer that writes a new file and renames it over the table: when the
// new file holds the rows the run read, followed by new ones, the run's
// changes go into it; the new document waits for the next run.
TEST_F(SharedExchangeTest, AFileRenamedInWithTheRowsReadTakesTheChanges) {
  for (const char* point : {"staged", "committed"}) {
    SCOPED_TRACE(point);
    CaseCopy copy(fixture_.database, fixture_.exchange);
    PaytransProcess run({"--batch", "--config", copy.config.string()}, {std::string("PAYTRANS_STOP_AT=") + point});
    ASSERT_TRUE(run.WaitUntilStopped());
    const auto fresh = copy.exchange / "caption.new";
    std::filesystem::copy_file(copy.exchange / "caption.DBF", fresh);
    AppendInPlace(fresh, {OrdinaryHeader(50, 301, 70, "Новый 301")});
    std::filesystem::rename(fresh, copy.exchange / "caption.DBF");
    AppendInPlace(copy.exchange / "detail.DBF", {Line(60, 50, 70, "Строка 301")});
    run.Continue();
    ExpectFinished(run.Wait());
    EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=301"});
    ExpectFinished(RunBatchProcess(copy.config));
    EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
  }
}

// paytrans.lock removed while a run works (a clean-up of "stale" locks): the
// run stops before its commit instead of sharing the folder with the next
// paytrans.
TEST_F(SharedExchangeTest, ALockFileRemovedDuringTheRunStopsItBeforeTheCommit) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const std::string bytes = ExchangeBytes(copy.exchange);
  PaytransProcess run({"--batch", "--config", copy.config.string()}, {"PAYTRANS_STOP_AT=validated"});
  ASSERT_TRUE(run.WaitUntilStopped());
  std::filesystem::remove(copy.exchange / "paytrans.lock");
  run.Continue();
  const ProcessOutcome outcome = run.Wait();
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, (copy.exchange / "paytrans.lock").string() +
                             " was removed or replaced while paytrans was importing, so another paytrans could start "
                             "on the same folder. Nothing was imported. Do not remove paytrans.lock while paytrans "
                             "runs; start paytrans again.\n");
  EXPECT_EQ(ExchangeBytes(copy.exchange), bytes);
  EXPECT_EQ(TargetDocuments(copy.database), std::vector<std::string>{});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1"}));
}

// Recovery without asking the target once the commit is recorded: the
// run's documents deleted from the target meanwhile are not imported again.
TEST_F(SharedExchangeTest, ARecordedCommitIsFinishedWhateverTheTargetShowsNow) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  ASSERT_EQ(RunBatchProcess(copy.config, {"PAYTRANS_CRASH_AT=committed"}).signal, SIGKILL);
  FbConnection::Open(EmbeddedParams(copy.database))
      ->ExecuteScript("DELETE FROM FACIALFINDETAIL WHERE ID > 900; DELETE FROM FACIALFINCAPTION WHERE ID > 500;");
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), std::vector<std::string>{});
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{});
}

// The files cannot be finished after the commit (another program rewrote a
// row the run changes): the report and the log show the documents imported
// and the run failed after its commit; once the row is back, the next start
// finishes the files, and nothing is imported twice.
TEST_F(SharedExchangeTest, AFailureAfterTheCommitIsReportedAsSuch) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const auto report = copy.dir / "run.jsonl";
  const auto detail = copy.exchange / "detail.DBF";
  const std::string asRead = FileText(detail);
  PaytransProcess run({"--batch", "--config", copy.config.string(), "--report", report.string()},
                      {"PAYTRANS_STOP_AT=committed"});
  ASSERT_TRUE(run.WaitUntilStopped());
  RewriteInPlace(detail, 0, "NOTE", "Исправлено");
  run.Continue();
  const ProcessOutcome failed = run.Wait();
  EXPECT_EQ(failed.exitCode, 75);  // the next start finishes the files
  EXPECT_EQ(failed.err.rfind("The documents were added to the database, but the exchange files could not be "
                             "finished: detail.DBF in " +
                                 copy.exchange.string() + " was changed by another program",
                             0),
            0u)
      << failed.err;
  const std::string lines = FileText(report);
  EXPECT_NE(lines.find("\"outcome\":\"imported\""), std::string::npos) << lines;
  EXPECT_EQ(lines.find("not imported"), std::string::npos) << lines;
  EXPECT_NE(lines.find("{\"run\":\"failed after the commit\",\"imported_documents\":2,"), std::string::npos) << lines;
  EXPECT_NE(failed.runLog.find("\"outcome\":\"failed after the commit\",\"imported_documents\":2,"), std::string::npos)
      << failed.runLog;

  std::ofstream(detail, std::ios::binary | std::ios::trunc) << asRead;
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1"}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{});
}

// Recovery that must ask the target finds the settings naming another
// database than the run wrote to (another instance identity): it stops and
// keeps the journal.
TEST_F(SharedExchangeTest, AnInterruptedRunIsNotSettledAgainstAnotherDatabase) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  ASSERT_EQ(RunBatchProcess(copy.config, {"PAYTRANS_CRASH_AT=staged"}).signal, SIGKILL);
  const std::string bytes = ExchangeBytes(copy.exchange);
  const auto other = copy.dir / "other.fdb";
  std::filesystem::copy_file(copy.database, other);
  FbConnection::Open(EmbeddedParams(other))
      ->ExecuteScript("UPDATE PAYTRANS_INSTANCE SET INSTANCE_ID = '00000000-0000-4000-8000-000000000000'");
  std::ofstream(copy.config, std::ios::trunc)
      << "[1c]\npath = " << copy.exchange.string() << "\n[tolm]\nserver = " << other.string() << "\nuser = sysdba\n";
  const ProcessOutcome stopped = RunBatchProcess(copy.config);
  EXPECT_EQ(stopped.exitCode, 1);
  EXPECT_EQ(
      stopped.err.rfind("The run interrupted in " + copy.exchange.string() + " wrote to the database of identity ", 0),
      0u)
      << stopped.err;
  EXPECT_NE(stopped.err.find("has the identity 00000000-0000-4000-8000-000000000000"), std::string::npos)
      << stopped.err;
  EXPECT_EQ(ExchangeBytes(copy.exchange), bytes);
  EXPECT_TRUE(std::filesystem::exists(copy.exchange / ".paytrans" / "journal"));
}

// A producer that packs its tables between runs moves rows to other places:
// nothing the record of imports says of the old places is taken for the new.
TEST_F(SharedExchangeTest, AProducersPackBetweenRunsLosesAndDoublesNothing) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture_.AddLine(Line(3, 3, 30, "Строка 201"));
  CaseCopy copy(fixture_.database, fixture_.exchange);
  ExpectFinished(RunBatchProcess(copy.config));
  // The producer packs both tables into new files and adds a document that
  // reuses the exchange IDs of one imported before.
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    const DbfTable before = DbfTable::Open(copy.exchange / name);
    demo::CreateEmptyExchange(copy.dir / "packed");
    DbfTable packed = DbfTable::Open(copy.dir / "packed" / name);
    for (std::size_t row = 0; row < before.RowCount(); ++row) {
      if (before.IsDeleted(row)) continue;
      std::vector<Value> values;
      for (std::size_t field = 0; field < before.Fields().size(); ++field) values.push_back(before.Get(row, field));
      packed.Append(values);
    }
    packed.Save();
    std::filesystem::rename(copy.dir / "packed" / name, copy.exchange / name);
  }
  AppendInPlace(copy.exchange / "caption.DBF", {OrdinaryHeader(1, 301, 70, "Новый 301")});
  AppendInPlace(copy.exchange / "detail.DBF", {Line(1, 1, 70, "Строка 301")});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=201"});
  EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"NOTE"}),
            std::vector<std::string>{"NOTE=Строка 201"});
}

// A run while a producer holds detail.DBF open: the rows it marks deleted
// stay in both files.
void RunBesideAnOpenTable(const CaseCopy& copy) {
  OpenTable held(copy.exchange / "detail.DBF");
  ExpectFinished(RunBatchProcess(copy.config));
}

// Asks the runs of `copy` to compact the files at their end.
void CompactAfterEachRun(const CaseCopy& copy) {
  std::string settings = FileText(copy.config);
  settings.insert(settings.find("[tolm]"), "compact_after_run = yes\n");
  std::ofstream(copy.config, std::ios::binary | std::ios::trunc) << settings;
}

// By default a run leaves the rows it marked deleted in the files, as the
// dBase family does. Asked to compact, a run whose files no other program
// holds open takes them out at its end; one held open keeps both files
// whole, and the next run, alone, compacts them.
TEST_F(SharedExchangeTest, ARunAloneWithTheFilesCompactsThemWhenAskedTo) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture_.AddLine(Line(3, 3, 30, "Строка 201"));
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const auto rowCounts = [&] {
    return std::pair{DbfTable::Open(copy.exchange / "caption.DBF").RowCount(),
                     DbfTable::Open(copy.exchange / "detail.DBF").RowCount()};
  };
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(rowCounts(), std::pair(std::size_t{3}, std::size_t{3}));
  EXPECT_EQ(DbfTable::Open(copy.exchange / "caption.DBF").LiveRowCount(), 1u);
  CompactAfterEachRun(copy);
  RunBesideAnOpenTable(copy);
  EXPECT_EQ(rowCounts(), std::pair(std::size_t{3}, std::size_t{3}));

  AppendInPlace(copy.exchange / "caption.DBF", {OrdinaryHeader(50, 301, 70, "Новый 301")});
  AppendInPlace(copy.exchange / "detail.DBF", {Line(50, 50, 70, "Строка 301")});
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(rowCounts(), std::pair(std::size_t{1}, std::size_t{1}));
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    const DbfTable table = DbfTable::Open(copy.exchange / name);
    EXPECT_EQ(std::filesystem::file_size(copy.exchange / name), table.HeaderLength() + table.RecordLength() + 1)
        << name;
  }
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=201"});
  EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"NOTE"}),
            std::vector<std::string>{"NOTE=Строка 201"});
  // The record of imports follows the rows to their new places: the next
  // run imports nothing twice.
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
}

// A run killed in the compaction at its end (journaled, one file's rows
// moved, both moved), with a producer appending a document before the next
// start: the next start finishes the compaction around the new rows, and
// the document is imported once.
TEST_F(SharedExchangeTest, ARunKilledWhileCompactingKeepsWhatAProducerAppendsBeforeTheNextStart) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture_.AddLine(Line(3, 3, 30, "Строка 201"));
  for (const char* crash : {"staged:2", "replaced:3", "replaced:4"}) {
    SCOPED_TRACE(crash);
    CaseCopy copy(fixture_.database, fixture_.exchange);
    CompactAfterEachRun(copy);
    EXPECT_EQ(RunBatchProcess(copy.config, {std::string("PAYTRANS_CRASH_AT=") + crash}).signal, SIGKILL);
    AppendInPlace(copy.exchange / "caption.DBF", {OrdinaryHeader(50, 301, 70, "Новый 301")});
    AppendInPlace(copy.exchange / "detail.DBF", {Line(50, 50, 70, "Строка 301")});
    ExpectFinished(RunBatchProcess(copy.config));
    EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1", "301|1"}));
    EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=201"});
    EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"NOTE"}),
              std::vector<std::string>{"NOTE=Строка 201"});
  }
}

ProcessOutcome Compact(const std::filesystem::path& config, const std::vector<std::string>& env = {}) {
  PaytransProcess compaction({"--compact", "--config", config.string()}, env);
  return compaction.Wait();
}

// The operator's --compact takes the rows marked deleted out of the files,
// in place; the documents left and the record of imports stay true, and a
// compaction killed half way is finished by the next start.
TEST_F(SharedExchangeTest, CompactionRemovesDeletedRowsInPlace) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture_.AddLine(Line(3, 3, 30, "Строка 201"));
  for (const char* crash : {"", "replaced:1", "replacing:2"}) {
    SCOPED_TRACE(crash);
    CaseCopy copy(fixture_.database, fixture_.exchange);
    RunBesideAnOpenTable(copy);
    const auto caption = copy.exchange / "caption.DBF";
    ASSERT_EQ(DbfTable::Open(caption).RowCount(), 3u);
    const ino_t inode = std::filesystem::status(caption).type() == std::filesystem::file_type::regular
                            ? [&] {
                                struct stat info {};
                                ::stat(caption.c_str(), &info);
                                return info.st_ino;
                              }()
                            : 0;
    if (*crash != '\0') {
      EXPECT_EQ(Compact(copy.config, {std::string("PAYTRANS_CRASH_AT=") + crash}).signal, SIGKILL);
      // The next start, a run, finishes the compaction first.
      ExpectFinished(RunBatchProcess(copy.config));
    } else {
      const ProcessOutcome compacted = Compact(copy.config);
      ExpectFinished(compacted);
      EXPECT_EQ(compacted.out, "Rows marked deleted removed: 2 from caption.DBF, 2 from detail.DBF.\n");
    }
    for (const char* name : {"caption.DBF", "detail.DBF"}) {
      const DbfTable table = DbfTable::Open(copy.exchange / name);
      EXPECT_EQ(table.RowCount(), 1u) << name;
      EXPECT_EQ(table.LiveRowCount(), 1u) << name;
      EXPECT_EQ(std::filesystem::file_size(copy.exchange / name), table.HeaderLength() + table.RecordLength() + 1)
          << name;
    }
    struct stat after {};
    ASSERT_EQ(::stat(caption.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(RowsOf(DbfTable::Open(copy.exchange / "detail.DBF"), {"NOTE"}),
              std::vector<std::string>{"NOTE=Строка 201"});
    ExpectFinished(RunBatchProcess(copy.config));
    EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1"}));
    EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{"DOCNUMBER=201"});
  }
}

// A producer that does not lock appends while a compaction waits: the
// compaction moves the rows it read and keeps the new one after them, and
// leaves the file uncut; the next compaction cuts it.
TEST_F(SharedExchangeTest, CompactionKeepsRowsAppendedMeanwhile) {
  fixture_.AddHeader(demo::With(OrdinaryHeader(3, 201, 30, "Чужой л/с"), "SOURCEFACI", 999));
  fixture_.AddLine(Line(3, 3, 30, "Строка 201"));
  CaseCopy copy(fixture_.database, fixture_.exchange);
  RunBesideAnOpenTable(copy);
  PaytransProcess compaction({"--compact", "--config", copy.config.string()}, {"PAYTRANS_STOP_AT=staged"});
  ASSERT_TRUE(compaction.WaitUntilStopped());
  AppendInPlace(copy.exchange / "caption.DBF", {OrdinaryHeader(50, 301, 70, "Новый 301")});
  compaction.Continue();
  const ProcessOutcome outcome = compaction.Wait();
  ExpectFinished(outcome);
  EXPECT_EQ(outcome.out, "Rows marked deleted removed: 0 from caption.DBF, 2 from detail.DBF.\n");
  const auto liveAndCounted = [&] {
    const DbfTable caption = DbfTable::Open(copy.exchange / "caption.DBF");
    return std::pair{caption.LiveRowCount(), caption.RowCount()};
  };
  EXPECT_EQ(liveAndCounted(), std::pair(std::size_t{2}, std::size_t{4}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), (std::vector<std::string>{"DOCNUMBER=201", "DOCNUMBER=301"}));

  const ProcessOutcome again = Compact(copy.config);
  ExpectFinished(again);
  EXPECT_EQ(again.out, "Rows marked deleted removed: 2 from caption.DBF, 0 from detail.DBF.\n");
  EXPECT_EQ(liveAndCounted(), std::pair(std::size_t{2}, std::size_t{2}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), (std::vector<std::string>{"DOCNUMBER=201", "DOCNUMBER=301"}));
}

// A producer that writes a document at a time, both files locked with
// OFD locks (which wait for paytrans's), header first, then its line.
class LockingProducer {
 public:
  LockingProducer(std::filesystem::path exchange, int firstDocument)
      : exchange_(std::move(exchange)), next_(firstDocument), thread_([this] { Write(); }) {}
  ~LockingProducer() { Stop(); }
  // Stops after the document being written; returns how many it wrote.
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return written_;
  }

 private:
  void Write() {
    while (!stop_) {
      const int caption = ::open((exchange_ / "caption.DBF").c_str(), O_RDWR | O_CLOEXEC);
      const int detail = ::open((exchange_ / "detail.DBF").c_str(), O_RDWR | O_CLOEXEC);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (::fcntl(caption, F_OFD_SETLKW, &lock) == 0 && ::fcntl(detail, F_OFD_SETLKW, &lock) == 0) {
        const int id = 5000 + next_;
        AppendInPlace(exchange_ / "caption.DBF", {OrdinaryHeader(id, next_, 30, "Производитель")});
        AppendInPlace(exchange_ / "detail.DBF", {Line(id, id, 30, "Строка производителя")});
        ++next_;
        ++written_;
      }
      ::close(detail);
      ::close(caption);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }

  std::filesystem::path exchange_;
  int next_;
  int written_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Every document number, how often it is in the target and how often among
// the live rows of caption.DBF.
std::map<std::string, std::pair<int, int>> DocumentCounts(const std::filesystem::path& database,
                                                          const std::filesystem::path& exchange) {
  std::map<std::string, std::pair<int, int>> counts;
  for (const std::string& row : QueryRows(database, "SELECT DOCNUMBER FROM FACIALFINCAPTION WHERE ID > 500"))
    ++counts[row].first;
  for (const std::string& row : ExchangeDocuments(exchange)) ++counts[row.substr(row.find('=') + 1)].second;
  return counts;
}

// Kills at moments spread over runs while a producer that locks keeps
// writing documents: after the next starts, every document is in the target
// once and gone from the exchange files, or (rejected) only in them.
TEST(SharedExchangeKillTest, KilledRunsBesideAWritingProducerLoseAndDoubleNothing) {
  ImportFixture fixture;
  constexpr int kDocuments = 200;
  std::vector<demo::Fields> headers, lines;
  for (int id = 1; id <= kDocuments; ++id) {
    const demo::Fields header = OrdinaryHeader(id, 1000 + id, 30, "Оплата");
    headers.push_back(id % 10 == 0 ? demo::With(header, "SOURCEFACI", 999) : header);
    lines.push_back(Line(id, id, 30, "Строка"));
  }
  AppendInPlace(fixture.exchange / "caption.DBF", headers);
  AppendInPlace(fixture.exchange / "detail.DBF", lines);
  for (const int delayMs : {0, 40, 80, 120, 160, 200, 260, 320}) {
    SCOPED_TRACE(std::to_string(delayMs) + " ms");
    CaseCopy copy(fixture.database, fixture.exchange);
    LockingProducer producer(copy.exchange, 1);
    PaytransProcess run({"--batch", "--config", copy.config.string()}, {}, {.ownEngineLocks = true});
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    run.Kill();
    const ProcessOutcome killed = run.Wait();
    EXPECT_TRUE(killed.signal == SIGKILL || killed.exitCode == 0) << killed.err;
    const int written = producer.Stop();
    ExpectFinished(RunBatchProcess(copy.config));
    ExpectFinished(RunBatchProcess(copy.config));
    const auto counts = DocumentCounts(copy.database, copy.exchange);
    for (int id = 1; id <= kDocuments; ++id) {
      const auto found = counts.find(std::to_string(1000 + id));
      ASSERT_NE(found, counts.end()) << "document " << 1000 + id << " lost";
      EXPECT_EQ(found->second, (id % 10 == 0 ? std::make_pair(0, 1) : std::make_pair(1, 0))) << 1000 + id;
    }
    for (int document = 1; document <= written; ++document) {
      const auto found = counts.find(std::to_string(document));
      ASSERT_NE(found, counts.end()) << "producer's document " << document << " lost";
      EXPECT_EQ(found->second, std::make_pair(1, 0)) << "producer's document " << document;
    }
  }
}

}  // namespace
}  // namespace paytrans::test_support

namespace paytrans::test_support {
namespace {

// Another user plants paytrans.lock as a link into a folder only root may
// write, and root runs paytrans: the link is refused (or, in a folder every
// user may write, the folder is), and nothing is made where it points.
TEST_F(SharedExchangeTest, ALockFileLinkedIntoARootOnlyFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "plants another user's files: needs root";
  const struct {
    const char* name;
    mode_t folderMode;
    std::string refusal;  // after the exchange folder's path
  } cases[] = {
      {"the folder of another user", 0755, "/paytrans.lock in "},
      {"a folder every user may write", 01777, " may be written by every user of this computer, and paytrans "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseCopy copy(fixture_.database, fixture_.exchange);
    const auto rootOnly = copy.dir / "root-only";
    std::filesystem::create_directory(rootOnly);
    ASSERT_EQ(::chmod(rootOnly.c_str(), 0700), 0);
    ASSERT_EQ(::chown(copy.exchange.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(copy.exchange.c_str(), c.folderMode), 0);
    std::filesystem::create_symlink(rootOnly / "paytrans.lock", copy.exchange / "paytrans.lock");
    ASSERT_EQ(::lchown((copy.exchange / "paytrans.lock").c_str(), 4321, 4321), 0);
    const std::string bytes = ExchangeBytes(copy.exchange);

    const ProcessOutcome refused = RunBatchProcess(copy.config);
    EXPECT_EQ(refused.exitCode, 1);
    const std::string expected = c.folderMode == 0755 ? "paytrans.lock in " + copy.exchange.string() +
                                                            " is a symbolic link. paytrans keeps its own file"
                                                      : copy.exchange.string() + c.refusal;
    EXPECT_NE(refused.err.find(expected), std::string::npos) << refused.err;
    EXPECT_TRUE(std::filesystem::is_empty(rootOnly));
    EXPECT_TRUE(std::filesystem::is_symlink(copy.exchange / "paytrans.lock"));
    EXPECT_EQ(ExchangeBytes(copy.exchange), bytes);
    EXPECT_EQ(TargetDocuments(copy.database), std::vector<std::string>{});
  }
}

// .paytrans is swapped for a link to another user's folder while the run
// works: the run's journal stays in its own folder, which it holds open;
// the other user's journal and folder are not touched, the run says what
// happened, and later starts refuse the link until it is removed.
TEST_F(SharedExchangeTest, AWorkFolderSwappedForALinkMidRunIsNotFollowed) {
  CaseCopy copy(fixture_.database, fixture_.exchange);
  const auto victim = copy.dir / "victim";
  std::filesystem::create_directory(victim);
  ASSERT_EQ(::chmod(victim.c_str(), 0700), 0);
  std::ofstream(victim / "journal") << "the other user's journal";
  std::ofstream(victim / "paytrans.imports") << "the other user's record";

  PaytransProcess run({"--batch", "--config", copy.config.string()}, {"PAYTRANS_STOP_AT=committed"});
  ASSERT_TRUE(run.WaitUntilStopped());
  std::filesystem::rename(copy.exchange / ".paytrans", copy.dir / "moved-away");
  std::filesystem::create_symlink(victim, copy.exchange / ".paytrans");
  run.Continue();
  const ProcessOutcome swapped = run.Wait();
  // A failure after the commit: the next start settles it (it refuses the
  // link until it is gone), so a scheduler may try again.
  EXPECT_EQ(swapped.exitCode, 75);
  EXPECT_NE(swapped.err.find(".paytrans in " + copy.exchange.string() +
                             " was replaced while paytrans was working: it now names something else, perhaps a "
                             "link. paytrans did not touch what it names."),
            std::string::npos)
      << swapped.err;
  EXPECT_EQ(FileText(victim / "journal"), "the other user's journal");
  EXPECT_EQ(FileText(victim / "paytrans.imports"), "the other user's record");
  EXPECT_TRUE(std::filesystem::is_symlink(copy.exchange / ".paytrans"));
  // The run itself was finished, in its own folder.
  EXPECT_TRUE(std::filesystem::is_empty(copy.dir / "moved-away"));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1"}));
  EXPECT_EQ(ExchangeDocuments(copy.exchange), std::vector<std::string>{});

  const ProcessOutcome refused = RunBatchProcess(copy.config);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(".paytrans in " + copy.exchange.string() + " is a symbolic link."), std::string::npos)
      << refused.err;
  std::filesystem::remove(copy.exchange / ".paytrans");
  ExpectFinished(RunBatchProcess(copy.config));
  EXPECT_EQ(TargetDocuments(copy.database), (std::vector<std::string>{"101|1", "102|1"}));
  EXPECT_EQ(FileText(victim / "journal"), "the other user's journal");
}

}  // namespace
}  // namespace paytrans::test_support
