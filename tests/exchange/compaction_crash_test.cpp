// A compaction cut off by a power loss at any moment: every state of the
// files that its writes and flushes allow, built from the changes it made,
// with or without a producer appending a document before the next start.
// Each must leave counted rows that are rows, and a next start that
// succeeds with every document once.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "dbf/dbf_header.h"
#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "demo/demo_folder.h"
#include "exchange/import_record.h"
#include "exchange/run_journal.h"
#include "files/whole_file.h"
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
using Change = FakeFileSystem::Change;

// Of the first `made` changes, those a power loss after them keeps for
// certain (`durable`) and those it may keep or lose (`pending`): a write or
// a cut until its file is flushed, a removal until a folder is flushed. A
// replacement is durable once made (see ReplaceDurably), and so is a folder
// made, which is flushed before anything goes into it.
struct AfterPowerLoss {
  std::vector<std::size_t> durable;
  std::vector<std::size_t> pending;
};

AfterPowerLoss Cut(const std::vector<Change>& changes, std::size_t made) {
  AfterPowerLoss after;
  for (std::size_t i = 0; i < made; ++i) {
    const Change& change = changes[i];
    bool durable = true;
    if (change.call == Call::kFlush || change.call == Call::kFlushFolder) continue;
    if (change.call == Call::kWrite || change.call == Call::kTruncate || change.call == Call::kRemove) {
      const Call flush = change.call == Call::kRemove ? Call::kFlushFolder : Call::kFlush;
      durable = false;
      for (std::size_t j = i + 1; j < made && !durable; ++j)
        durable = changes[j].call == flush && (flush == Call::kFlushFolder || changes[j].path == change.path);
    }
    (durable ? after.durable : after.pending).push_back(i);
  }
  return after;
}

// Makes `changes` (by their numbers, in order) in `to`, a copy of the folder
// `from` they were made in.
void Replay(const std::vector<Change>& changes, const std::vector<std::size_t>& chosen,
            const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const std::size_t i : chosen) {
    const Change& change = changes[i];
    const auto path = to / change.path.lexically_relative(from);
    std::error_code ignored;
    switch (change.call) {
      case Call::kWrite: {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(change.offset));
        out.write(change.bytes.data(), static_cast<std::streamsize>(change.bytes.size()));
        break;
      }
      case Call::kTruncate:
        std::filesystem::resize_file(path, change.offset);
        break;
      case Call::kReplace:
        std::ofstream(path, std::ios::binary | std::ios::trunc) << change.bytes;
        break;
      case Call::kMakeFolder:
        std::filesystem::create_directory(path, ignored);
        break;
      case Call::kRemove:
        std::filesystem::remove(path, ignored);  // a folder not yet empty stays
        break;
      default:
        break;
    }
  }
}

// Whether every row the header of `file` counts is there whole and is a
// row, live or marked deleted (not an end mark over its first byte).
::testing::AssertionResult CountedRowsAreRows(const std::filesystem::path& file) {
  const std::string bytes = FileText(file);
  const DbfHeaderFacts facts = ReadDbfHeader(bytes);
  if (bytes.size() < facts.headerLength + std::uint64_t{facts.rowCount} * facts.recordLength)
    return ::testing::AssertionFailure() << file.filename() << " counts " << facts.rowCount << " rows, not all there";
  for (std::uint32_t row = 0; row < facts.rowCount; ++row) {
    const char flag = bytes[facts.headerLength + std::size_t{row} * facts.recordLength];
    if (flag != ' ' && flag != kDbfDeletedRow)
      return ::testing::AssertionFailure() << file.filename() << " row " << row + 1 << " begins with byte "
                                           << static_cast<int>(static_cast<unsigned char>(flag));
  }
  return ::testing::AssertionSuccess();
}

// A producer's append, as dBase programs make it: the row over the end mark
// after the counted rows, a new end mark, then the count.
void AppendAtTheCount(const std::filesystem::path& file, const std::string& row) {
  const std::string bytes = FileText(file);
  const DbfHeaderFacts facts = ReadDbfHeader(bytes);
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(facts.headerLength + std::uint64_t{facts.rowCount} * facts.recordLength));
  out << row << kDbfEndOfFile;
  out.seekp(kDbfRowCountAt);
  out << DbfRowCountBytes(facts.rowCount + 1);
}

TEST(CompactionCrashTest, EveryStateAPowerLossLeavesIsFinishedWithEachDocumentOnce) {
  TempDir dir;
  // Both files with documents 101 to 104, 101 and 103 marked deleted.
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
  // The producer's next document, as a row of caption.DBF.
  DbfTable withNewRow = DbfTable::Open(exchange / "caption.DBF");
  demo::AppendByName(withNewRow, demo::OrdinaryHeader(5, 301));
  const std::string newRow(
      withNewRow.Image().substr(withNewRow.HeaderLength() + 4 * withNewRow.RecordLength(), withNewRow.RecordLength()));
  // A run before left 102 and 104 renumbered: the record of imports must
  // follow them to their new places.
  ImportedRun run;
  run.transaction = 7;
  run.captionRows = 4;
  run.detailRows = 4;
  run.captionLayout = FileText(exchange / "caption.DBF").substr(0, withNewRow.HeaderLength());
  run.detailLayout =
      FileText(exchange / "detail.DBF").substr(0, DbfTable::Open(exchange / "detail.DBF").HeaderLength());
  run.kept = {{1, 2, 502}, {3, 4, 504}};
  ReplaceFile(exchange / kImportRecordFile, {EncodeImportRecord({{run}})});
  const auto before = dir / "before";
  std::filesystem::copy(exchange, before, std::filesystem::copy_options::recursive);

  std::vector<Change> changes;
  {
    FakeFileSystem files;
    Settings settings;
    settings.exchangeFolder = exchange;
    const CompactionDone done = CompactExchangeFiles(settings);
    EXPECT_EQ(done.captionRows, 2u);
    EXPECT_EQ(done.detailRows, 2u);
    changes = files.Changes();
  }
  ASSERT_GT(changes.size(), 20u);
  EXPECT_EQ(ReadImportRecord(exchange).runs.at(0).kept, (std::vector<RenumberedHeader>{{0, 2, 502}, {1, 4, 504}}));

  std::set<std::vector<std::size_t>> states;
  for (std::size_t made = 0; made <= changes.size(); ++made) {
    const AfterPowerLoss after = Cut(changes, made);
    ASSERT_LT(after.pending.size(), 12u);
    for (std::size_t subset = 0; subset < (std::size_t{1} << after.pending.size()); ++subset) {
      std::vector<std::size_t> kept = after.durable;
      for (std::size_t i = 0; i < after.pending.size(); ++i)
        if (subset & (std::size_t{1} << i)) kept.push_back(after.pending[i]);
      std::sort(kept.begin(), kept.end());
      states.insert(kept);
    }
  }
  int tried = 0;
  for (const std::vector<std::size_t>& kept : states) {
    for (const bool appended : {false, true}) {
      std::ostringstream name;
      for (const std::size_t i : kept) name << i << ",";
      SCOPED_TRACE(testing::Message() << "changes kept: " << name.str() << (appended ? " and a row appended" : ""));
      const auto state = dir / ("state" + std::to_string(++tried));
      std::filesystem::copy(before, state, std::filesystem::copy_options::recursive);
      Replay(changes, kept, exchange, state);
      for (const char* file : {"caption.DBF", "detail.DBF"}) ASSERT_TRUE(CountedRowsAreRows(state / file));
      if (appended) AppendAtTheCount(state / "caption.DBF", newRow);

      // The next start, and the one after it.
      for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(FailureOf([&] {
                    ExchangeFileLocks locks = ExchangeFileLocks::Acquire(state);
                    RunJournal(state).Recover(locks, [](const JournalRecord&) { return CommitEvidence{}; });
                    ExchangeTables::Read(state, std::move(locks));
                  }),
                  "(no failure)");
      }
      std::vector<std::string> expected{"DOCNUMBER=102", "DOCNUMBER=104"};
      if (appended) expected.push_back("DOCNUMBER=301");
      EXPECT_EQ(Documents(state / "caption.DBF"), expected);
      EXPECT_EQ(DbfTable::Open(state / "detail.DBF").LiveRowCount(), 2u);
      for (const char* file : {"caption.DBF", "detail.DBF"}) {
        EXPECT_TRUE(CountedRowsAreRows(state / file));
        const DbfTable table = DbfTable::Open(state / file);
        EXPECT_EQ(std::filesystem::file_size(state / file),
                  table.HeaderLength() + table.RowCount() * table.RecordLength() + 1)
            << file;
      }
      EXPECT_FALSE(std::filesystem::exists(state / ".paytrans"));
      const ImportRecord record = ReadImportRecord(state);
      ASSERT_EQ(record.runs.size(), 1u);
      const DbfTable caption = DbfTable::Open(state / "caption.DBF");
      for (const RenumberedHeader& header : record.runs[0].kept)
        EXPECT_EQ(caption.Get(header.row, caption.Field("ID")).ToText(), std::to_string(header.from));
      std::filesystem::remove_all(state);
    }
  }
  EXPECT_GT(tried, 40);
}

}  // namespace
}  // namespace paytrans::test_support
