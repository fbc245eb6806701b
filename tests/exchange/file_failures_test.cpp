// Each call of a run's journal and of a compaction failing in turn, on real
// exchange files: what the user is told, and that the next start finishes
// or drops the run, or finishes the compaction, without a document twice.
#include <fstream>

#include <gtest/gtest.h>

#include "dbf/dbf_header.h"
#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "exchange/run_journal.h"
#include "startup/exchange_compaction.h"
#include "tests/support/failure_of.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/file_text.h"
#include "tests/support/producer_writes.h"
#include "tests/support/sample_exchange.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

using Call = FakeFileSystem::Call;

// The next start: the interrupted run finished or dropped under the files'
// locks, with the target showing `shown`; whether the target was asked.
bool NextStart(const std::filesystem::path& exchange, const CommitEvidence& shown) {
  ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange);
  bool asked = false;
  RunJournal(exchange).Recover(locks, [&](const JournalRecord&) {
    asked = true;
    return shown;
  });
  return asked;
}

// A run's journal, its commit and its changes, with one call failing.
TEST(FileFailuresTest, EachStepOfARunsJournal) {
  const DatabaseIdentity database{"tolm.fdb", "2026-01-01"};
  const CommitEvidence committed{false, database, 2, 0};
  const std::vector<std::string> untouched{"DOCNUMBER=101", "DOCNUMBER=102"};
  const std::vector<std::string> imported{"DOCNUMBER=102"};
  const struct {
    const char* step;
    Call call;
    const char* name;
    int nth;
    const char* told;  // after the exchange folder's path; %J the journal's folder
    bool committed;    // the run got as far as its commit: the target shows its rows
    bool asked;        // the next start asks the target
    std::vector<std::string> documents;
  } cases[] = {
      {"the journal written", Call::kReplace, "journal", 1, "journal could not be saved in %J: Input/output error",
       false, false, untouched},
      {"the folder made for it", Call::kFlushFolder, "", 1,
       "The folder %E could not be flushed to disk: Input/output error", false, false, untouched},
      {"the committed record written", Call::kWrite, "journal", 1, "%J/journal could not be saved: Input/output error",
       true, true, imported},
      // Written but not known to be on disk: the next start finds it.
      {"the committed record flushed", Call::kFlush, "journal", 1, "%J/journal could not be saved: Input/output error",
       true, false, imported},
      {"caption.DBF's changes", Call::kWrite, "caption.DBF", 1,
       "caption.DBF in %E could not be written: Input/output error", true, false, imported},
      {"detail.DBF's changes flushed", Call::kFlush, "detail.DBF", 1,
       "detail.DBF in %E could not be written: Input/output error", true, false, imported},
      {"the journal removed", Call::kRemove, "journal", 1, "%J/journal could not be removed: Input/output error", true,
       false, imported},
      {"the removal flushed", Call::kFlushFolder, "", 2,
       "The folder %E could not be flushed to disk: Input/output error", true, false, imported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    std::string told;
    {
      FakeFileSystem files;
      files.Fail(c.call, c.name, c.nth);
      ExchangeTables tables = ExchangeTables::Open(exchange);
      RunJournal journal(exchange);
      told = FailureOf([&] {
        journal.Write(FirstDocumentImported(tables));
        // Here the run commits.
        journal.MarkCommitted();
        journal.Apply(tables.Locks());
      });
      EXPECT_TRUE(files.Failed());
    }
    std::string expected = c.told;
    for (const auto& [mark, path] : {std::pair{"%J", exchange / ".paytrans"}, std::pair{"%E", exchange}})
      if (const auto at = expected.find(mark); at != std::string::npos) expected.replace(at, 2, path.string());
    EXPECT_EQ(told, expected);

    const CommitEvidence shown = c.committed ? committed : CommitEvidence{false, database, 0, 0};
    EXPECT_EQ(NextStart(exchange, shown), c.asked);
    EXPECT_EQ(Documents(exchange / "caption.DBF"), c.documents);
    EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), c.documents.size());
    EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
    // And the start after it finds nothing left to do.
    EXPECT_FALSE(NextStart(exchange, shown));
  }
}

// Both files with documents 101 to 104, 101 and 103 marked deleted: a
// compaction moves 102 and 104 up.
std::filesystem::path ExchangeToCompact(const TempDir& dir) {
  const auto exchange = MakeExchange(dir);
  AppendInPlace(exchange / "caption.DBF", {demo::OrdinaryHeader(3, 103), demo::OrdinaryHeader(4, 104)});
  AppendInPlace(exchange / "detail.DBF", {demo::Line(3, 3), demo::Line(4, 4)});
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    const DbfTable table = DbfTable::Open(exchange / name);
    for (const std::size_t row : {0, 2}) {
      std::fstream out(exchange / name, std::ios::in | std::ios::out | std::ios::binary);
      out.seekp(static_cast<std::streamoff>(table.HeaderLength() + row * table.RecordLength()));
      out.put(kDbfDeletedRow);
    }
  }
  return exchange;
}

// Whether the file holds exactly its counted rows and the end mark.
bool EndsAfterItsRows(const std::filesystem::path& file) {
  const DbfTable table = DbfTable::Open(file);
  const std::string bytes = FileText(file);
  return bytes.size() == table.HeaderLength() + table.RowCount() * table.RecordLength() + 1 &&
         bytes.back() == kDbfEndOfFile;
}

// A compaction with one of its calls failing: the user is told which file
// or journal failed, and the next start finishes the compaction.
TEST(FileFailuresTest, EachStepOfACompaction) {
  const struct {
    const char* step;
    Call call;
    const char* name;
    int nth;
    const char* told;
  } cases[] = {
      {"the rows moved record", Call::kWrite, "journal", 2, "%J/journal could not be saved: Input/output error"},
      {"caption.DBF's rows moved", Call::kWrite, "caption.DBF", 1,
       "caption.DBF in %E could not be written: Input/output error"},
      {"caption.DBF's new count flushed", Call::kFlush, "caption.DBF", 2,
       "caption.DBF in %E could not be written: Input/output error"},
      {"detail.DBF cut", Call::kTruncate, "detail.DBF", 1, "detail.DBF in %E could not be written: Input/output error"},
      {"detail.DBF's end mark flushed", Call::kFlush, "detail.DBF", 4,
       "detail.DBF in %E could not be written: Input/output error"},
      {"the journal removed", Call::kRemove, "journal", 1, "%J/journal could not be removed: Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    const auto exchange = ExchangeToCompact(dir);
    Settings settings;
    settings.exchangeFolder = exchange;
    std::string told;
    {
      FakeFileSystem files;
      files.Fail(c.call, c.name, c.nth);
      told = FailureOf([&] { CompactExchangeFiles(settings); });
      EXPECT_TRUE(files.Failed());
    }
    std::string expected = c.told;
    for (const auto& [mark, path] : {std::pair{"%J", exchange / ".paytrans"}, std::pair{"%E", exchange}})
      if (const auto at = expected.find(mark); at != std::string::npos) expected.replace(at, 2, path.string());
    EXPECT_EQ(told, expected);

    EXPECT_FALSE(NextStart(exchange, CommitEvidence{}));
    EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102", "DOCNUMBER=104"}));
    for (const char* name : {"caption.DBF", "detail.DBF"}) {
      EXPECT_EQ(DbfTable::Open(exchange / name).RowCount(), 2u) << name;
      EXPECT_TRUE(EndsAfterItsRows(exchange / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
  }
}

// A file held alone that another program asks to open before its count is
// lowered keeps the count it had, over its rows marked deleted; the other
// file is compacted, and nothing is left for the next start.
TEST(FileFailuresTest, ACompactionThatLosesItsLeaseKeepsTheCount) {
  TempDir dir;
  const auto exchange = ExchangeToCompact(dir);
  Settings settings;
  settings.exchangeFolder = exchange;
  {
    FakeFileSystem files;
    files.Fail(Call::kStillAlone, "caption.DBF");
    const std::optional<CompactionDone> done = CompactExchangeFilesWhenAlone(settings);
    EXPECT_TRUE(files.Failed());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->captionRows, 0u);
    EXPECT_EQ(done->detailRows, 2u);
  }
  const DbfTable caption = DbfTable::Open(exchange / "caption.DBF");
  EXPECT_EQ(caption.RowCount(), 4u);
  EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102", "DOCNUMBER=104"}));
  EXPECT_TRUE(EndsAfterItsRows(exchange / "caption.DBF"));
  EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").RowCount(), 2u);
  EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
  EXPECT_FALSE(NextStart(exchange, CommitEvidence{}));
}

}  // namespace
}  // namespace paytrans::test_support
