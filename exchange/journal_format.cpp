#include "exchange/journal_format.h"

#include <cstring>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kNotAJournal = PAYTRANS_TEXT("it is not a journal of this paytrans");
constexpr const char* kEndsEarly = PAYTRANS_TEXT("it ends early");
constexpr const char* kDamaged = PAYTRANS_TEXT("its checksum does not match: it is damaged");
constexpr const char* kTrailing = PAYTRANS_TEXT("it holds more than a journal");

constexpr std::string_view kHeading = "paytrans redo journal 3\n";
constexpr std::string_view kCommitted = "committed";

// FNV-1a: enough to tell a journal cut short or damaged on disk.
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

class Writer {
 public:
  void Number(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out_ += static_cast<char>(value >> (8 * i) & 0xFF);
  }
  void Text(std::string_view text) {
    Number(text.size());
    out_ += text;
  }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Number() {
    const std::string_view raw = Take(8);
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(raw[i])} << (8 * i);
    return value;
  }
  std::string Text() { return std::string(Take(Number())); }
  std::string_view Take(std::uint64_t length) {
    if (length > bytes_.size()) throw Failure(Message::Of(kEndsEarly));
    const std::string_view part = bytes_.substr(0, static_cast<std::size_t>(length));
    bytes_.remove_prefix(static_cast<std::size_t>(length));
    return part;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

void WriteFile(Writer& out, const JournalFile& file) {
  out.Text(file.role);
  out.Text(file.name);
  out.Text(file.header);
  out.Number(file.changes.size());
  for (const RowChange& change : file.changes) {
    out.Number(change.row);
    out.Text(change.asRead);
    out.Text(change.asWritten);
  }
}

JournalFile ReadFile(Reader& in) {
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
  return file;
}

JournalRecord ReadRecord(Reader& in) {
  JournalRecord record;
  record.transaction = static_cast<std::int64_t>(in.Number());
  record.database.connection = in.Text();
  record.database.created = in.Text();
  const std::uint64_t ids = in.Number();
  for (std::uint64_t i = 0; i < ids; ++i) record.headerIds.push_back(static_cast<std::int64_t>(in.Number()));
  const std::uint64_t files = in.Number();
  for (std::uint64_t i = 0; i < files; ++i) record.files.push_back(ReadFile(in));
  return record;
}

}  // namespace

std::string EncodeJournal(const JournalRecord& record) {
  Writer body;
  body.Number(static_cast<std::uint64_t>(record.transaction));
  body.Text(record.database.connection);
  body.Text(record.database.created);
  body.Number(record.headerIds.size());
  for (const std::int64_t id : record.headerIds) body.Number(static_cast<std::uint64_t>(id));
  body.Number(record.files.size());
  for (const JournalFile& file : record.files) WriteFile(body, file);
  Writer journal;
  journal.Out() = kHeading;
  journal.Text(body.Out());
  journal.Number(Checksum(journal.Out()));
  return std::move(journal.Out());
}

std::string CommittedRecord(std::int64_t transaction) {
  Writer record;
  record.Out() = kCommitted;
  record.Number(static_cast<std::uint64_t>(transaction));
  record.Number(Checksum(record.Out()));
  return std::move(record.Out());
}

JournalRead DecodeJournal(std::string_view bytes) {
  if (bytes.substr(0, kHeading.size()) != kHeading) throw Failure(Message::Of(kNotAJournal));
  Reader in(bytes);
  in.Take(kHeading.size());
  const std::string body = in.Text();
  const std::size_t checked = bytes.size() - in.Rest().size();
  if (in.Number() != Checksum(bytes.substr(0, checked))) throw Failure(Message::Of(kDamaged));
  Reader bodyIn(body);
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
