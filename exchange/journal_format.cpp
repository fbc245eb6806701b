#include "exchange/journal_format.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "exchange/byte_codec.h"

namespace paytrans {

namespace {

constexpr const char* kNotAJournal = PAYTRANS_TEXT("it is not a journal of this paytrans");
constexpr const char* kDamaged = PAYTRANS_TEXT("its checksum does not match: it is damaged");
constexpr const char* kTrailing = PAYTRANS_TEXT("it holds more than a journal");

constexpr std::string_view kHeading = "paytrans redo journal 6\n";
// Version 5, read too: without the instance and the run identity.
constexpr std::string_view kHeadingWithoutRun = "paytrans redo journal 5\n";
// The journal of the paytrans before, whose compactions recorded no copies
// left behind: an interrupted run of it is still finished.
constexpr std::string_view kHeadingBefore = "paytrans redo journal 4\n";
constexpr std::string_view kCommitted = "committed";
constexpr std::string_view kRowsMoved = "rows moved";

// Differing bytes closer than this go into one piece: a piece costs sixteen
// bytes of its own.
constexpr std::size_t kPieceGap = 16;

// A row as written, by the pieces where it differs from the row as read:
// its length, the number of pieces, then each piece's place and bytes.
// `pieces` is room to work in.
void WriteDifference(ByteWriter& out, std::string_view asRead, std::string_view asWritten,
                     std::vector<std::pair<std::size_t, std::size_t>>& pieces) {
  pieces.clear();  // from, to
  for (std::size_t i = FirstDifference(asRead, asWritten, 0); i < asWritten.size();
       i = FirstDifference(asRead, asWritten, i + 1)) {
    if (!pieces.empty() && i - pieces.back().second <= kPieceGap)
      pieces.back().second = i + 1;
    else
      pieces.emplace_back(i, i + 1);
    if (i >= asRead.size()) {  // a row longer than it was read: the rest is new
      pieces.back().second = asWritten.size();
      break;
    }
  }
  out.Number(asWritten.size());
  out.Number(pieces.size());
  for (const auto& [from, to] : pieces) {
    out.Number(from);
    out.Text(asWritten.substr(from, to - from));
  }
}

// Appends to `written` the row WriteDifference described, over `asRead`.
void ReadDifference(ByteReader& in, std::string_view asRead, std::string& written) {
  const std::size_t start = written.size();
  const std::uint64_t length = in.Number();
  if (length > in.Rest().size() + asRead.size()) throw Failure(Message::Of(kDamaged));
  written.append(asRead.substr(0, static_cast<std::size_t>(length)));
  written.resize(start + static_cast<std::size_t>(length), '\0');
  const std::uint64_t pieces = in.Number();
  for (std::uint64_t i = 0; i < pieces; ++i) {
    const std::uint64_t from = in.Number();
    const std::string_view bytes = in.TextView();
    if (from > length || bytes.size() > length - from) throw Failure(Message::Of(kDamaged));
    written.replace(start + static_cast<std::size_t>(from), bytes.size(), bytes);
  }
}

// What the journal of `record` takes at most, so that it is written without
// moving.
std::size_t JournalSizeAtMost(const JournalRecord& record) {
  std::size_t size = 256 + record.database.connection.size() + record.database.created.size() + record.instance.size() +
                     record.runId.size() + 8 * (record.headerIds.size() + record.lineIds.size()) +
                     record.importRecord.size();
  for (const JournalFile& file : record.files) {
    size += 64 + file.role.size() + file.name.size() + file.header.size() + 8 * file.staleRows.size();
    for (const RowChange& change : file.changes) size += 32 + change.asRead.size() + 3 * change.asWritten.size();
  }
  return size;
}

void WriteFile(ByteWriter& out, const JournalFile& file) {
  out.Text(file.role);
  out.Text(file.name);
  out.Text(file.header);
  out.Number(file.changes.size());
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (const RowChange& change : file.changes) {
    out.Number(change.row);
    out.Text(change.asRead);
    WriteDifference(out, change.asRead, change.asWritten, pieces);
  }
  out.Number(file.keepRows);
  out.Number(file.staleRows.size());
  for (const std::uint64_t hash : file.staleRows) out.Number(hash);
}

// Reads a file whose row bytes are views into what `in` reads.
JournalFile ReadFile(ByteReader& in, bool withStaleRows) {
  JournalFile file;
  file.role = in.Text();
  file.name = in.Text();
  file.header = in.Text();
  const std::uint64_t count = in.Number();
  if (count > in.Rest().size()) throw Failure(Message::Of(kDamaged));
  // The rows as written are made first and viewed once all are in place.
  auto written = std::make_shared<std::string>();
  std::vector<std::size_t> ends;
  for (std::uint64_t i = 0; i < count; ++i) {
    RowChange change;
    change.row = static_cast<std::uint32_t>(in.Number());
    change.asRead = in.TextView();
    ReadDifference(in, change.asRead, *written);
    ends.push_back(written->size());
    file.changes.push_back(change);
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < file.changes.size(); ++i) {
    file.changes[i].asWritten = std::string_view(*written).substr(start, ends[i] - start);
    start = ends[i];
  }
  file.storage.push_back(std::move(written));
  file.keepRows = static_cast<std::uint32_t>(in.Number());
  if (!withStaleRows) return file;
  const std::uint64_t stale = in.Number();
  if (stale > in.Rest().size()) throw Failure(Message::Of(kDamaged));
  for (std::uint64_t i = 0; i < stale; ++i) file.staleRows.push_back(in.Number());
  return file;
}

JournalRecord ReadRecord(ByteReader& in, bool withStaleRows, bool withRun) {
  JournalRecord record;
  record.transaction = static_cast<std::int64_t>(in.Number());
  record.database.connection = in.Text();
  record.database.created = in.Text();
  const std::uint64_t ids = in.Number();
  for (std::uint64_t i = 0; i < ids; ++i) record.headerIds.push_back(static_cast<std::int64_t>(in.Number()));
  const std::uint64_t lines = in.Number();
  for (std::uint64_t i = 0; i < lines; ++i) record.lineIds.push_back(static_cast<std::int64_t>(in.Number()));
  const std::uint64_t files = in.Number();
  for (std::uint64_t i = 0; i < files; ++i) record.files.push_back(ReadFile(in, withStaleRows));
  record.importRecord = in.Text();
  if (withRun) {
    record.instance = in.Text();
    record.runId = in.Text();
  }
  return record;
}

// A record that follows the journal: its tag, the transaction, a checksum.
std::string ProgressRecord(std::string_view tag, std::int64_t transaction) {
  ByteWriter record;
  record.Out() = tag;
  record.Number(static_cast<std::uint64_t>(transaction));
  record.Number(WordChecksum64(record.Out()));
  return std::move(record.Out());
}

// Whether `rest` starts with `record` whole; takes it off when it does. What
// an interruption left of it (any shorter bytes) does not count; longer bytes
// that are not it mean the file holds something else.
bool TakeRecord(std::string_view& rest, const std::string& record) {
  if (rest.substr(0, record.size()) == record) {
    rest.remove_prefix(record.size());
    return true;
  }
  if (rest.size() >= record.size()) throw Failure(Message::Of(kTrailing));
  rest = {};
  return false;
}

}  // namespace

std::uint64_t StaleRowHash(std::string_view row) {
  if (row.empty()) return Fnv1a64(row);
  std::string stale(row);
  stale.front() = kDbfDeletedRow;
  return Fnv1a64(stale);
}

std::string EncodeJournal(const JournalRecord& record) {
  // The body is written in place after its length, which is filled in at
  // the end: a journal holds about both files, and is not copied once more.
  ByteWriter journal;
  journal.Reserve(JournalSizeAtMost(record));
  journal.Out() += kHeading;
  journal.Number(0);
  const std::size_t bodyStart = journal.Out().size();
  journal.Number(static_cast<std::uint64_t>(record.transaction));
  journal.Text(record.database.connection);
  journal.Text(record.database.created);
  journal.Number(record.headerIds.size());
  for (const std::int64_t id : record.headerIds) journal.Number(static_cast<std::uint64_t>(id));
  journal.Number(record.lineIds.size());
  for (const std::int64_t id : record.lineIds) journal.Number(static_cast<std::uint64_t>(id));
  journal.Number(record.files.size());
  for (const JournalFile& file : record.files) WriteFile(journal, file);
  journal.Text(record.importRecord);
  journal.Text(record.instance);
  journal.Text(record.runId);
  std::string& out = journal.Out();
  const std::uint64_t length = out.size() - bodyStart;
  for (std::size_t i = 0; i < 8; ++i) out[bodyStart - 8 + i] = static_cast<char>(length >> (8 * i) & 0xFF);
  journal.Number(WordChecksum64(out));
  return std::move(out);
}

std::string CommittedRecord(std::int64_t transaction) { return ProgressRecord(kCommitted, transaction); }

std::string RowsMovedRecord(std::int64_t transaction) { return ProgressRecord(kRowsMoved, transaction); }

JournalRead DecodeJournal(std::string journal) {
  const auto kept = std::make_shared<const std::string>(std::move(journal));
  const std::string_view bytes = *kept;
  const std::string_view heading = bytes.substr(0, kHeading.size());
  if (heading != kHeading && heading != kHeadingWithoutRun && heading != kHeadingBefore)
    throw Failure(Message::Of(kNotAJournal));
  ByteReader in(bytes);
  in.Take(kHeading.size());
  const std::string_view body = in.TextView();
  const std::size_t checked = bytes.size() - in.Rest().size();
  if (in.Number() != WordChecksum64(bytes.substr(0, checked))) throw Failure(Message::Of(kDamaged));
  ByteReader bodyIn(body);
  JournalRead read;
  read.record = ReadRecord(bodyIn, heading != kHeadingBefore, heading == kHeading);
  if (!bodyIn.Rest().empty()) throw Failure(Message::Of(kDamaged));
  for (JournalFile& file : read.record.files) file.storage.push_back(kept);
  // Anything else after the record is the committed record and the rows
  // moved record, or what an interruption left of them.
  std::string_view rest = in.Rest();
  if (rest.empty()) return read;
  read.committed = TakeRecord(rest, CommittedRecord(read.record.transaction));
  if (!rest.empty()) read.rowsMoved = TakeRecord(rest, RowsMovedRecord(read.record.transaction));
  if (!rest.empty()) throw Failure(Message::Of(kTrailing));
  return read;
}

}  // namespace paytrans
