// The run journal on real exchange files, without a target: changes made in
// place after the commit while a producer appends or rewrites rows, a run's
// own write cut short, journals that cannot be read, and recovery after each
// verdict of the target.
#include "exchange/run_journal.h"

#include <fstream>

#include <gtest/gtest.h>

#include "dbf/dbf_header.h"
#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "demo/demo_folder.h"
#include "exchange/compaction.h"
#include "exchange/in_place_changes.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/producer_writes.h"
#include "tests/support/sample_exchange.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

using demo::OrdinaryHeader;

std::string Journal(const std::filesystem::path& exchange) { return (exchange / ".paytrans" / "journal").string(); }

// "ID=<n> DOCNUMBER=<n>" for each live header.
std::vector<std::string> Headers(const std::filesystem::path& exchange) {
  const DbfTable table = DbfTable::Open(exchange / "caption.DBF");
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    if (!table.IsDeleted(row))
      rows.push_back("ID=" + table.Get(row, table.Field("ID")).ToText() +
                     " DOCNUMBER=" + table.Get(row, table.Field("DOCNUMBER")).ToText());
  return rows;
}

// Writes `bytes` at `at` in `file`, in place.
void WriteBytes(const std::filesystem::path& file, std::uint64_t at, const std::string& bytes) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(at));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes 4 to the end: all but the date of the last update.
std::string AllButTheDate(const std::string& bytes) { return bytes.substr(kDbfRowCountAt); }

class RunJournalTest : public ::testing::Test {
 protected:
  RunJournalTest() : exchange_(MakeExchange(dir_)) {}

  // A run's journal, written with the files locked.
  void WriteJournal(ExchangeTables& tables) { journal_.Write(FirstDocumentImported(tables)); }

  TempDir dir_;
  std::filesystem::path exchange_;
  RunJournal journal_{exchange_};
};

TEST_F(RunJournalTest, ChangesGoInPlaceAndRowsAppendedMeanwhileStay) {
  ExchangeTables tables = ExchangeTables::Open(exchange_);
  WriteJournal(tables);
  // A producer that does not lock appends while the run commits.
  AppendInPlace(exchange_ / "caption.DBF", {OrdinaryHeader(3, 301), OrdinaryHeader(4, 302)});
  journal_.MarkCommitted();
  journal_.Apply(tables.Locks());
  EXPECT_EQ(Headers(exchange_),
            (std::vector<std::string>{"ID=502 DOCNUMBER=102", "ID=3 DOCNUMBER=301", "ID=4 DOCNUMBER=302"}));
  const DbfTable caption = DbfTable::Open(exchange_ / "caption.DBF");
  EXPECT_EQ(caption.RowCount(), 4u);
  EXPECT_TRUE(caption.IsDeleted(0));
  EXPECT_EQ(DbfTable::Open(exchange_ / "detail.DBF").LiveRowCount(), 1u);
  EXPECT_FALSE(std::filesystem::exists(exchange_ / ".paytrans"));
  // In place: the file the run held open is the file at the path.
  EXPECT_TRUE(tables.Locks().caption.StillAtPath());
}

// A row the run changes, rewritten by another program after the commit: no
// byte of either file is written, the journal stays, and every start says so
// until someone settles it.
TEST_F(RunJournalTest, ARowRewrittenAfterTheCommitStopsBeforeAnyByteIsWritten) {
  ExchangeTables tables = ExchangeTables::Open(exchange_);
  WriteJournal(tables);
  journal_.MarkCommitted();
  RewriteInPlace(exchange_ / "detail.DBF", 0, "NOTE", "Исправлено");
  const std::string bytes = ExchangeBytes(exchange_);
  const std::string expected = "detail.DBF in " + exchange_.string() +
                               " was changed by another program after the run's documents were added to the database "
                               "(row 1 is neither as paytrans read it nor as paytrans writes it)";
  EXPECT_EQ(FailureOf([&] { journal_.Apply(tables.Locks()); }).rfind(expected, 0), 0u);
  EXPECT_EQ(ExchangeBytes(exchange_), bytes);
  EXPECT_TRUE(std::filesystem::exists(Journal(exchange_)));
  tables.Release();
  ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange_);
  bool asked = false;
  const std::string again = FailureOf([&] {
    RunJournal(exchange_).Recover(locks, [&](const JournalRecord&) {
      asked = true;
      return CommitEvidence{};
    });
  });
  EXPECT_EQ(again.rfind(expected, 0), 0u) << again;
  EXPECT_FALSE(asked);
  EXPECT_EQ(ExchangeBytes(exchange_), bytes);
}

// A kill in the middle of the run's own writes leaves rows half written;
// the next start writes them whole.
TEST_F(RunJournalTest, TheRunsOwnWriteCutShortIsFinished) {
  ExchangeTables tables = ExchangeTables::Open(exchange_);
  const JournalRecord record = FirstDocumentImported(tables);
  {
    // The run that wrote the journal is gone when the next start recovers:
    // on Windows its hold on .paytrans would keep the folder until then.
    RunJournal killedRun(exchange_);
    killedRun.Write(record);
    killedRun.MarkCommitted();
  }
  const RowChange& renumbered = record.files[0].changes[1];
  const std::string half = std::string(renumbered.asWritten.substr(0, 6)).append(renumbered.asRead.substr(6));
  WriteBytes(exchange_ / "caption.DBF", ReadDbfHeader(record.files[0].header).headerLength + renumbered.asRead.size(),
             half);
  tables.Release();
  ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange_);
  RunJournal(exchange_).Recover(locks, [](const JournalRecord&) { return CommitEvidence{}; });
  EXPECT_EQ(Headers(exchange_), std::vector<std::string>{"ID=502 DOCNUMBER=102"});
  EXPECT_FALSE(std::filesystem::exists(exchange_ / ".paytrans"));
}

// Journals that are damaged: nothing is decided from them, nothing dropped.
TEST_F(RunJournalTest, AJournalThatCannotBeReadKeepsEverything) {
  std::string good;
  {
    ExchangeTables tables = ExchangeTables::Open(exchange_);
    WriteJournal(tables);
    good = FileText(Journal(exchange_));
  }
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"an older journal", "paytrans run journal 2\nfile caption caption.DBF 1 2 3 4\n"},
      {"cut short", good.substr(0, good.size() - 3)},
      {"a byte changed", flipped},
      {"more than a committed record after it", good + std::string(40, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Journal(exchange_), std::ios::binary | std::ios::trunc) << c.text;
    const std::string bytes = ExchangeBytes(exchange_);
    ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange_);
    bool asked = false;
    const std::string failure = FailureOf([&] {
      RunJournal(exchange_).Recover(locks, [&](const JournalRecord&) {
        asked = true;
        return CommitEvidence{};
      });
    });
    EXPECT_EQ(failure.rfind("The journal of an interrupted run, " + Journal(exchange_) + ", cannot be read: ", 0), 0u)
        << failure;
    EXPECT_FALSE(asked);
    EXPECT_EQ(ExchangeBytes(exchange_), bytes);
    EXPECT_TRUE(std::filesystem::exists(Journal(exchange_)));
  }
}

TEST_F(RunJournalTest, RecoveryFollowsTheTarget) {
  const DatabaseIdentity same{"tolm.fdb", "2026-01-01"};
  const struct {
    const char* name;
    bool committedRecord;
    CommitEvidence evidence;
    bool applied;
    const char* failure;  // the start of the message, or "" for none
  } cases[] = {
      {"committed record", true, {true, {"other.fdb", "x"}, 0, 0}, true, ""},
      {"the run's row in the target", false, {false, same, 1, 0}, true, ""},
      {"no row of the run", false, {false, same, 0, 0}, false, ""},
      {"transaction still open", false, {true, same, 0, 0}, false, "The run interrupted in "},
      {"another database", false, {false, {"tolm.fdb", "2026-02-02"}, 1, 0}, false, "The run interrupted in "},
      {"rows of others only", false, {false, same, 0, 1}, false, "paytrans cannot tell whether the run"},
  };
  const std::string before = ExchangeBytes(exchange_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    {
      ExchangeTables tables = ExchangeTables::Open(exchange);
      RunJournal journal(exchange);
      journal.Write(FirstDocumentImported(tables));
      if (c.committedRecord) journal.MarkCommitted();
    }
    ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange);
    const std::string failure =
        FailureOf([&] { RunJournal(exchange).Recover(locks, [&](const JournalRecord&) { return c.evidence; }); });
    if (*c.failure == '\0') {
      EXPECT_EQ(failure, "(no failure)");
      EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
    } else {
      EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
      EXPECT_TRUE(std::filesystem::exists(Journal(exchange)));
    }
    if (c.applied)
      EXPECT_EQ(Headers(exchange), std::vector<std::string>{"ID=502 DOCNUMBER=102"});
    else
      EXPECT_EQ(AllButTheDate(ExchangeBytes(exchange)), AllButTheDate(before));
  }
}

// Files held alone (no other program has them open) take the journal's
// changes through the handles that hold them; while another program has
// one of them open, they are not held alone at all.
TEST_F(RunJournalTest, FilesHeldAloneTakeTheChanges) {
  {
    std::error_code error;
    const FileHandle producer = FileHandle::Open(exchange_ / "detail.DBF", FileHandle::Access::kRead, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_FALSE(ExchangeFileLocks::AcquireAlone(exchange_));
  }
  std::optional<ExchangeFileLocks> alone = ExchangeFileLocks::AcquireAlone(exchange_);
  ASSERT_TRUE(alone);
  ExchangeTables tables = ExchangeTables::Read(exchange_, std::move(*alone));
  WriteJournal(tables);
  journal_.MarkCommitted();
  journal_.Apply(tables.Locks());
  tables.Release();
  EXPECT_EQ(Headers(exchange_), std::vector<std::string>{"ID=502 DOCNUMBER=102"});
}

// A compaction killed at each of its steps, with or without a producer that
// appends a row before the next start, after the count the compaction read
// or after the count it lowered: the next start keeps every live row once,
// and leaves a file whose header counts every row.
TEST_F(RunJournalTest, ACompactionKilledAtAnyStepKeepsRowsAppendedSince) {
  enum class KilledAfter { kJournal, kRowsMoved, kRowsMovedRecord, kCountLowered };
  const auto caption = [](const std::filesystem::path& exchange) { return exchange / "caption.DBF"; };
  for (const KilledAfter killed :
       {KilledAfter::kJournal, KilledAfter::kRowsMoved, KilledAfter::kRowsMovedRecord, KilledAfter::kCountLowered}) {
    for (const bool appended : {false, true}) {
      SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(killed) << (appended ? ", appended" : ""));
      TempDir dir;
      const auto exchange = MakeExchange(dir);
      // Rows 101 (deleted), 102, 103 (deleted), 104: 102 and 104 move up.
      AppendInPlace(caption(exchange), {OrdinaryHeader(3, 103), OrdinaryHeader(4, 104)});
      const DbfTable layout = DbfTable::Open(caption(exchange));
      const auto rowAt = [&](std::size_t row) { return layout.HeaderLength() + row * layout.RecordLength(); };
      for (const std::size_t row : {0, 2}) WriteBytes(caption(exchange), rowAt(row), "*");
      DbfTable withNewRow = layout;
      demo::AppendByName(withNewRow, OrdinaryHeader(5, 301));
      const std::string newRow(withNewRow.Image().substr(rowAt(4), layout.RecordLength()));
      {
        ExchangeTables tables = ExchangeTables::Open(exchange);
        JournalRecord record;
        for (const char* role : {"caption", "detail"}) {
          const DbfTable& table =
              std::string_view(role) == "caption" ? tables.Caption().Table() : tables.Detail().Table();
          record.files.push_back(
              Compact(role, table.Path().filename().string(), tables.ReadImage(role), table.Layout()).file);
        }
        RunJournal journal(exchange);
        journal.Write(record);
        journal.MarkCommitted();
        if (killed != KilledAfter::kJournal)
          for (const JournalFile& file : record.files) WriteChanges(tables.Locks().ForRole(file.role), file);
        if (killed == KilledAfter::kRowsMovedRecord || killed == KilledAfter::kCountLowered)
          std::ofstream(Journal(exchange), std::ios::binary | std::ios::app) << RowsMovedRecord(record.transaction);
        if (killed == KilledAfter::kCountLowered) WriteBytes(caption(exchange), kDbfRowCountAt, DbfRowCountBytes(2));
      }
      std::uint32_t count = ReadDbfHeader(FileText(caption(exchange))).rowCount;
      if (appended) {
        // A producer appends as dBase programs do: over the end mark after
        // the counted rows, a new end mark, then the count.
        WriteBytes(caption(exchange), rowAt(count), newRow + "\x1A");
        WriteBytes(caption(exchange), kDbfRowCountAt, DbfRowCountBytes(++count));
      }
      {
        ExchangeFileLocks locks = ExchangeFileLocks::Acquire(exchange);
        RunJournal(exchange).Recover(locks, [](const JournalRecord&) { return CommitEvidence{}; });
      }

      std::vector<std::string> expected{"ID=2 DOCNUMBER=102", "ID=4 DOCNUMBER=104"};
      if (appended) expected.push_back("ID=5 DOCNUMBER=301");
      EXPECT_EQ(Headers(exchange), expected);
      const DbfTable after = DbfTable::Open(caption(exchange));  // refuses rows its header does not count
      EXPECT_EQ(std::filesystem::file_size(caption(exchange)), rowAt(after.RowCount()) + 1);
      // Appended after the count read, the row stays where it came, behind the
      // rows left marked deleted; after the count lowered, the file is cut
      // after it.
      EXPECT_EQ(after.RowCount(), !appended ? 2u : killed == KilledAfter::kCountLowered ? 3u : 5u);
      EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), 2u);
      EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
    }
  }
}

}  // namespace
}  // namespace paytrans::test_support
