/*
 * Builds the list of documents a run imported by comparing the exchange tables as read with the
 * same tables after the clean-up, and turns that list into checksummed bytes and back. A row is a
 * candidate when it was live as read and is marked deleted now. Headers are gathered first, under
 * their target IDs, so that each line can then be attached to its document through its RECORDIND.
 * Encoder and decoder must walk the fields in the same order, because the bytes carry no field
 * names.
 */
#include "exchange/run_entries.h"

#include <algorithm>
#include <unordered_map>

#include "base/failure.h"
#include "dbf/dbf_header.h"
#include "exchange/byte_codec.h"
#include "exchange/cell_number.h"
#include "exchange/import_record.h"

namespace paytrans {

namespace {

constexpr const char* kNotEntries = PAYTRANS_TEXT("it is not a record of a run's documents");
constexpr const char* kDamaged = PAYTRANS_TEXT("its checksum does not match: it is damaged");
constexpr const char* kNewer = PAYTRANS_TEXT("it was written by a newer paytrans (version %1)");

constexpr std::string_view kHeading = "PAYTRANS RUN";

// The offsets come from the table, so the image must share its layout. With a 100-byte header and
// 20-byte rows, row 3 starts at 100 + 3 * 20 = 160.
std::string_view RowOf(std::string_view image, const ExchangeTable& table, std::size_t row) {
  const std::size_t length = table.Table().RecordLength();
  return image.substr(table.Table().HeaderLength() + row * length, length);
}

std::int64_t WholeId(const ExchangeTable& table, std::size_t row, std::size_t column) {
  return static_cast<std::int64_t>(CellFloat(table, row, column));
}

}  // namespace

std::vector<RunEntry> EntriesOfRun(const ExchangeTables& exchange, const std::vector<std::size_t>& recalledHeaders) {
  const CaptionTable& caption = exchange.Caption();
  const DetailTable& detail = exchange.Detail();
  const std::string_view captionRead = exchange.ReadImage("caption");
  const std::string_view detailRead = exchange.ReadImage("detail");
  const CaptionTable captionAsRead = exchange.CaptionAsRead();
  const std::size_t id = caption.Columns().id;
  std::vector<RunEntry> entries;
  std::unordered_map<std::int64_t, std::size_t> entryOfTarget;
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (captionAsRead.IsDeleted(row) || !caption.IsDeleted(row)) continue;
    // The binary search needs recalledHeaders in ascending row order.
    if (std::binary_search(recalledHeaders.begin(), recalledHeaders.end(), row)) continue;
    RunEntry entry;
    // The same ID cell is read twice: as read it holds the producer's number, and after the run
    // the target's.
    entry.producerId = WholeId(captionAsRead, row, id);
    entry.targetId = WholeId(caption, row, id);
    entry.rows.push_back({EntryFile::kCaption, static_cast<std::uint32_t>(row), entry.targetId,
                          RowHash(RowOf(captionRead, caption, row)),
                          RowHash(RowOf(caption.Table().Image(), caption, row))});
    // Stores an index, not a pointer, since push_back may move the entries.
    entryOfTarget.emplace(entry.targetId, entries.size());
    entries.push_back(std::move(entry));
  }
  const std::size_t lineId = detail.Columns().id;
  const std::size_t header = detail.Columns().recordInd;
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    // A row's first byte is its deletion mark, so the raw image is enough to tell whether the line
    // was live when read.
    if (RowOf(detailRead, detail, row).front() == kDbfDeletedRow || !detail.IsDeleted(row)) continue;
    if (detail.Get(row, header).IsNull()) continue;
    // RECORDIND is taken as it stands after the run, so it is looked up among target IDs, not
    // producer IDs.
    const auto entry = entryOfTarget.find(WholeId(detail, row, header));
    if (entry == entryOfTarget.end()) continue;  // an orphan line, removed
    entries[entry->second].rows.push_back({EntryFile::kDetail, static_cast<std::uint32_t>(row),
                                           detail.Get(row, lineId).IsNull() ? 0 : WholeId(detail, row, lineId),
                                           RowHash(RowOf(detailRead, detail, row)),
                                           RowHash(RowOf(detail.Table().Image(), detail, row))});
  }
  return entries;
}

std::string EncodeRunEntries(const std::vector<RunEntry>& entries) {
  ByteWriter out;
  out.Out().append(kHeading);
  out.Number(kRunEntriesVersion);
  out.Number(entries.size());
  for (const RunEntry& entry : entries) {
    // A row is five numbers of eight bytes, hence 40. The entry's own four numbers take 32, so 64
    // leaves some room.
    out.Reserve(64 + entry.digest.size() + 40 * entry.rows.size());
    out.Text(entry.digest);
    out.Number(static_cast<std::uint64_t>(entry.producerId));
    out.Number(static_cast<std::uint64_t>(entry.targetId));
    out.Number(entry.rows.size());
    for (const EntryRow& row : entry.rows) {
      out.Number(static_cast<std::uint64_t>(row.file));
      out.Number(row.position);
      out.Number(static_cast<std::uint64_t>(row.targetId));
      out.Number(row.asRead);
      out.Number(row.asWritten);
    }
  }
  // The checksum is computed before Number appends it, so it covers all the bytes ahead of it and
  // not itself.
  out.Number(Fnv1a64(out.Out()));
  return std::move(out.Out());
}

std::vector<RunEntry> DecodeRunEntries(std::string_view bytes) {
  if (!bytes.starts_with(kHeading)) throw Failure(Message::Of(kNotEntries));
  // Version, count and checksum alone take 3 * 8 = 24 bytes. Stopping here also keeps the cut of
  // the last eight bytes below from reaching into the heading.
  if (bytes.size() < kHeading.size() + 24) ByteReader(bytes.substr(kHeading.size())).Take(24);  // "it ends early"
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  ByteReader reader(bytes.substr(kHeading.size()));
  const std::uint64_t version = reader.Number();
  // Judged before the checksum, so that a later format is reported as newer and not as damaged.
  if (version > kRunEntriesVersion) throw Failure(Message::Of(kNewer, version));
  // Must precede the loops below, which size their vectors from counts stored in these bytes.
  if (ByteReader(bytes.substr(body.size())).Number() != Fnv1a64(body)) throw Failure(Message::Of(kDamaged));
  std::vector<RunEntry> entries(reader.Number());
  for (RunEntry& entry : entries) {
    entry.digest = reader.Text();
    entry.producerId = static_cast<std::int64_t>(reader.Number());
    entry.targetId = static_cast<std::int64_t>(reader.Number());
    entry.rows.resize(reader.Number());
    for (EntryRow& row : entry.rows) {
      row.file = static_cast<EntryFile>(reader.Number());
      row.position = static_cast<std::uint32_t>(reader.Number());
      row.targetId = static_cast<std::int64_t>(reader.Number());
      row.asRead = reader.Number();
      row.asWritten = reader.Number();
    }
  }
  return entries;
}

}  // namespace paytrans
