#include "exchange/journal_format.h"

#include "base/failure.h"
#include "exchange/byte_codec.h"

namespace paytrans {

namespace {

constexpr const char* kNotAJournal = PAYTRANS_TEXT("it is not a journal of this paytrans");
constexpr const char* kDamaged = PAYTRANS_TEXT("its checksum does not match: it is damaged");
constexpr const char* kTrailing = PAYTRANS_TEXT("it holds more than a journal");

constexpr std::string_view kHeading = "paytrans redo journal 3\n";
constexpr std::string_view kCommitted = "committed";

void WriteFile(ByteWriter& out, const JournalFile& file) {
  out.Text(file.role);
  out.Text(file.name);
  out.Text(file.header);
  out.Number(file.changes.size());
  for (const RowChange& change : file.changes) {
    out.Number(change.row);
    out.Text(change.asRead);
    out.Text(change.asWritten);
  }
  out.Number(file.keepRows);
}

JournalFile ReadFile(ByteReader& in) {
  JournalFile file;
  file.role = in.Text();
  file.name = in.Text();
  file.header = in.Text();
  const std::uint64_t count = in.Number();
  for (std::uint64_t i = 0; i < count; ++i) {
    RowChange change;
    change.row = static_cast<std::uint32_t>(in.Number());
    change.asRead = in.Text();
    change.asWritten = in.Text();
    file.changes.push_back(std::move(change));
  }
  file.keepRows = static_cast<std::uint32_t>(in.Number());
  return file;
}

JournalRecord ReadRecord(ByteReader& in) {
  JournalRecord record;
  record.transaction = static_cast<std::int64_t>(in.Number());
  record.database.connection = in.Text();
  record.database.created = in.Text();
  const std::uint64_t ids = in.Number();
  for (std::uint64_t i = 0; i < ids; ++i) record.headerIds.push_back(static_cast<std::int64_t>(in.Number()));
  const std::uint64_t lines = in.Number();
  for (std::uint64_t i = 0; i < lines; ++i) record.lineIds.push_back(static_cast<std::int64_t>(in.Number()));
  const std::uint64_t files = in.Number();
  for (std::uint64_t i = 0; i < files; ++i) record.files.push_back(ReadFile(in));
  record.importRecord = in.Text();
  return record;
}

}  // namespace

std::string EncodeJournal(const JournalRecord& record) {
  // The body is written in place after its length, which is filled in at
  // the end: a journal holds every row a run changes, twice, and is not
  // copied once more.
  ByteWriter journal;
  journal.Out() = kHeading;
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
  std::string& out = journal.Out();
  const std::uint64_t length = out.size() - bodyStart;
  for (std::size_t i = 0; i < 8; ++i) out[bodyStart - 8 + i] = static_cast<char>(length >> (8 * i) & 0xFF);
  journal.Number(Fnv1a64(out));
  return std::move(out);
}

std::string CommittedRecord(std::int64_t transaction) {
  ByteWriter record;
  record.Out() = kCommitted;
  record.Number(static_cast<std::uint64_t>(transaction));
  record.Number(Fnv1a64(record.Out()));
  return std::move(record.Out());
}

JournalRead DecodeJournal(std::string_view bytes) {
  if (bytes.substr(0, kHeading.size()) != kHeading) throw Failure(Message::Of(kNotAJournal));
  ByteReader in(bytes);
  in.Take(kHeading.size());
  const std::string body = in.Text();
  const std::size_t checked = bytes.size() - in.Rest().size();
  if (in.Number() != Fnv1a64(bytes.substr(0, checked))) throw Failure(Message::Of(kDamaged));
  ByteReader bodyIn(body);
  JournalRead read;
  read.record = ReadRecord(bodyIn);
  if (!bodyIn.Rest().empty()) throw Failure(Message::Of(kDamaged));
  const std::string_view rest = in.Rest();
  if (rest.empty()) return read;
  // Anything else after the record is the committed record, or what an
  // interruption left of it.
  const std::string whole = CommittedRecord(read.record.transaction);
  if (rest == whole)
    read.committed = true;
  else if (rest.size() >= whole.size())
    throw Failure(Message::Of(kTrailing));
  return read;
}

}  // namespace paytrans
