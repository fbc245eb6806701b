#include "exchange/journal_format.h"

#include <gtest/gtest.h>

#include "exchange/byte_codec.h"
#include "tests/support/failure_of.h"

namespace paytrans::test_support {
namespace {

JournalRecord SampleRecord() {
  JournalRecord record;
  record.transaction = 9007199254740993;
  record.database = {"127.0.0.1/3050:/var/lib/firebird/tolm.fdb", "2026-01-01 10:00:00.0000"};
  record.headerIds = {501, 502, 4294967295};
  record.lineIds = {903};
  std::string header(65, '\x03');
  header[20] = '\0';
  record.files = {
      {"caption",
       "caption.DBF",
       header,
       {{0, " 1\x1A\xC9", "*1\x1A\xC9"}, {4000000000u, std::string_view("\0\0\0", 3), "abc"}}},
      {"detail", "detail.DBF", header, {}},
  };
  return record;
}

TEST(JournalFormatTest, ARecordReadsBackAsWritten) {
  const JournalRecord record = SampleRecord();
  const std::string bytes = EncodeJournal(record);
  const JournalRead read = DecodeJournal(bytes);
  EXPECT_EQ(read.record, record);
  EXPECT_FALSE(read.committed);
  EXPECT_TRUE(DecodeJournal(bytes + CommittedRecord(record.transaction)).committed);
}

// The journal of the paytrans before, whose files record no copies left
// behind a compaction, still reads: an interrupted run of it is finished.
TEST(JournalFormatTest, AJournalOfThePaytransBeforeReads) {
  ByteWriter body;
  body.Number(5);
  body.Text("tolm.fdb");
  body.Text("2026-01-01");
  body.Number(1);
  body.Number(501);
  body.Number(0);
  body.Number(1);
  for (const std::string_view text : {"caption", "caption.DBF", "header"}) body.Text(text);
  body.Number(0);
  body.Number(2);  // keeps two rows
  body.Text("");
  ByteWriter journal;
  journal.Out() = "paytrans redo journal 4\n";
  journal.Text(body.Out());
  journal.Number(WordChecksum64(journal.Out()));
  const JournalRead read = DecodeJournal(journal.Out() + CommittedRecord(5));
  EXPECT_TRUE(read.committed);
  ASSERT_EQ(read.record.files.size(), 1u);
  EXPECT_EQ(read.record.files[0].keepRows, 2u);
  EXPECT_TRUE(read.record.files[0].staleRows.empty());
  EXPECT_EQ(read.record.headerIds, std::vector<std::int64_t>{501});
}

// What an interruption or a damaged disk leaves of a journal.
TEST(JournalFormatTest, DamageIsToldFromAnInterruptedCommittedRecord) {
  const JournalRecord record = SampleRecord();
  const std::string bytes = EncodeJournal(record);
  const std::string committed = CommittedRecord(record.transaction);
  std::string flipped = bytes;
  flipped[bytes.size() / 3] ^= 0x20;
  const struct {
    const char* name;
    std::string bytes;
    const char* outcome;  // "committed", "not committed" or the failure
  } cases[] = {
      {"committed record half written", bytes + committed.substr(0, 7), "not committed"},
      {"committed record of zeros", bytes + std::string(committed.size() - 1, '\0'), "not committed"},
      {"another transaction's committed record", bytes + CommittedRecord(record.transaction + 1),
       "it holds more than a journal"},
      {"the record cut short", bytes.substr(0, bytes.size() - 1), "it ends early"},
      {"a byte changed", flipped, "its checksum does not match: it is damaged"},
      {"another heading", "paytrans run journal 2\n", "it is not a journal of this paytrans"},
      {"empty", "", "it is not a journal of this paytrans"},
  };
  for (const auto& c : cases) {
    const std::string outcome = FailureOf([&] {
      if (DecodeJournal(c.bytes).committed) throw Failure(std::string("committed"));
      throw Failure(std::string("not committed"));
    });
    EXPECT_EQ(outcome, c.outcome) << c.name;
  }
}

// A row as written is kept by the bytes where it differs from the row as
// read, and reads back whole, wherever and however far apart they lie.
TEST(JournalFormatTest, RowsAsWrittenReadBackWholeFromTheirDifferences) {
  const std::string read(300, 'r');
  const auto changed = [&](std::initializer_list<std::size_t> places) {
    std::string row = read;
    for (const std::size_t at : places) row[at] = 'w';
    return row;
  };
  const std::string rows[] = {
      changed({0}),           changed({299}),    changed({0, 8, 16, 17, 33}),
      changed({5, 150, 298}), changed({}),       std::string(300, 'w'),
      read + "longer",        read.substr(0, 7), changed({7, 8, 9, 10}),
      std::string(300, '\0'),
  };
  JournalRecord record = SampleRecord();
  record.files[1].changes.clear();
  for (std::size_t i = 0; i < std::size(rows); ++i)
    record.files[1].changes.push_back({static_cast<std::uint32_t>(i), read, rows[i]});
  const std::string bytes = EncodeJournal(record);
  EXPECT_EQ(DecodeJournal(bytes).record, record);

  // One byte changed in a long row costs the row as read and a little more.
  const std::string oneByte = changed({150});
  JournalRecord one = SampleRecord();
  one.files[1].changes = {{0, read, oneByte}};
  JournalRecord none = SampleRecord();
  none.files[1].changes.clear();
  EXPECT_LT(EncodeJournal(one).size(), EncodeJournal(none).size() + read.size() + 64);
}

}  // namespace
}  // namespace paytrans::test_support
