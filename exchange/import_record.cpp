/*
 * Turns the history of runs into bytes and back, and loads it from an exchange folder. The bytes
 * are a heading, the number of runs, the runs and a checksum over all of that; each list is
 * preceded by its length. No field is labelled, so writer and reader agree only by taking the
 * fields in the same order. Loading passes through the decoder, whose failures come out in one
 * message that names the file.
 */
#include "exchange/import_record.h"

#include "base/failure.h"
#include "exchange/byte_codec.h"
#include "files/whole_file.h"

namespace paytrans {

namespace {

constexpr const char* kNotARecord = PAYTRANS_TEXT("it is not a record of imports of this paytrans");
constexpr const char* kDamaged = PAYTRANS_TEXT("its checksum does not match: it is damaged");
constexpr const char* kUnreadable = PAYTRANS_TEXT(
    "The record of imports %1 cannot be read: %2. Nothing was changed. paytrans keeps in it what the last runs "
    "imported, so that no document is imported twice; restore it from a backup, or move it away if no document of "
    "the exchange files was imported before, then start paytrans again.");

constexpr std::string_view kHeading = "paytrans record of imports 1\n";

void WriteRows(ByteWriter& out, const std::vector<DeletedRow>& rows) {
  out.Number(rows.size());
  for (const DeletedRow& row : rows) {
    out.Number(row.row);
    out.Number(row.hash);
  }
}

// ReadRun must take these fields in exactly this order. A change of layout here needs the same
// change there and a new kHeading, or records already on disk would be parsed by the wrong layout.
void WriteRun(ByteWriter& out, const ImportedRun& run) {
  // Signed values travel as unsigned and are cast back on reading: -1 goes out as 2^64 - 1 and
  // returns as -1.
  out.Number(static_cast<std::uint64_t>(run.transaction));
  out.Number(run.captionRows);
  out.Number(run.detailRows);
  out.Text(run.captionLayout);
  out.Text(run.detailLayout);
  out.Number(run.imported.size());
  for (const ImportedHeader& header : run.imported) {
    out.Number(static_cast<std::uint64_t>(header.exchangeId));
    out.Number(static_cast<std::uint64_t>(header.targetId));
  }
  out.Number(run.kept.size());
  for (const RenumberedHeader& header : run.kept) {
    out.Number(header.row);
    out.Number(static_cast<std::uint64_t>(header.from));
    out.Number(static_cast<std::uint64_t>(header.to));
  }
  WriteRows(out, run.captionDeleted);
  WriteRows(out, run.detailDeleted);
  out.Number(run.linesHeldBack.size());
  for (const std::uint64_t hash : run.linesHeldBack) out.Number(hash);
}

ImportedRun ReadRun(ByteReader& in) {
  const auto number = [&in] { return static_cast<std::int64_t>(in.Number()); };
  const auto row = [&in] { return static_cast<std::uint32_t>(in.Number()); };
  ImportedRun run;
  run.transaction = number();
  run.captionRows = row();
  run.detailRows = row();
  run.captionLayout = in.Text();
  run.detailLayout = in.Text();
  // The length is read once, before the first element. The list grows as elements are read, since
  // the checksum has not confirmed that length yet.
  for (std::uint64_t i = 0, n = in.Number(); i < n; ++i) {
    const std::int64_t exchangeId = number();
    run.imported.push_back({exchangeId, number()});
  }
  for (std::uint64_t i = 0, n = in.Number(); i < n; ++i) {
    RenumberedHeader header;
    header.row = row();
    header.from = number();
    header.to = number();
    run.kept.push_back(header);
  }
  // Caption rows before detail rows, as WriteRun puts them.
  for (auto* rows : {&run.captionDeleted, &run.detailDeleted}) {
    for (std::uint64_t i = 0, n = in.Number(); i < n; ++i) {
      DeletedRow deleted;
      deleted.row = row();
      deleted.hash = in.Number();
      rows->push_back(deleted);
    }
  }
  for (std::uint64_t i = 0, n = in.Number(); i < n; ++i) run.linesHeldBack.push_back(in.Number());
  return run;
}

}  // namespace

std::string EncodeImportRecord(const ImportRecord& record) {
  ByteWriter out;
  out.Out() = kHeading;
  out.Number(record.runs.size());
  for (const ImportedRun& run : record.runs) WriteRun(out, run);
  // The hash is taken before its own number is appended, so it covers the heading and the runs but
  // not itself.
  out.Number(Fnv1a64(out.Out()));
  return std::move(out.Out());
}

ImportRecord DecodeImportRecord(std::string_view bytes) {
  // Input shorter than the heading, even empty, gives a shorter piece that compares unequal, so it
  // is refused here.
  if (bytes.substr(0, kHeading.size()) != kHeading) throw Failure(Message::Of(kNotARecord));
  ByteReader in(bytes);
  in.Take(kHeading.size());
  ImportRecord record;
  for (std::uint64_t i = 0, n = in.Number(); i < n; ++i) record.runs.push_back(ReadRun(in));
  // Measured before the checksum is read: with 500 bytes in all and 8 still unread, the hash
  // covers the first 492.
  const std::size_t checked = bytes.size() - in.Rest().size();
  // The left side runs first and consumes the checksum, so the right side sees only bytes after
  // it; any such byte counts as damage.
  if (in.Number() != Fnv1a64(bytes.substr(0, checked)) || !in.Rest().empty()) throw Failure(Message::Of(kDamaged));
  return record;
}

ImportRecord WithRun(ImportRecord record, ImportedRun run) {
  record.runs.push_back(std::move(run));
  // With 33 runs the first one goes. Without this test, a shorter list would put the end of the
  // erased range before its beginning.
  if (record.runs.size() > kRecordedRuns)
    record.runs.erase(record.runs.begin(), record.runs.end() - static_cast<std::ptrdiff_t>(kRecordedRuns));
  return record;
}

// An empty row is hashed as it is, because substr(1) on it would throw.
std::uint64_t RowHash(std::string_view row) { return Fnv1a64(row.substr(row.empty() ? 0 : 1)); }

ImportRecord ReadImportRecord(const std::filesystem::path& folder) {
  return ReadImportRecord(*OpenedFolder::Open(folder));
}

ImportRecord ReadImportRecord(const OpenedFolder& folder) {
  const auto file = folder.Path() / kImportRecordFile;
  try {
    const std::optional<FileHandle> opened = folder.OpenOwnFile(kImportRecordFile, FileHandle::Access::kRead);
    if (!opened) return {};
    const FileBytes bytes = ReadWholeFile(*opened, file);
    return DecodeImportRecord({bytes.data(), bytes.size()});
  } catch (const Failure& failure) {
    // Only a Failure is reworded, its text becoming the reason; other exceptions pass through
    // unchanged.
    throw Failure(Message::Of(kUnreadable, file, failure.Text()));
  }
}

}  // namespace paytrans
