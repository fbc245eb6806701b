/*
 * Compares the exchange tables with the record of earlier runs, to find rows that came back from
 * an old copy or were added late. Apart from RecalledRows, the functions use the last run's row
 * numbers only while SamePlaces holds. LinesThatFollow comes before LinesToHoldBack, which takes
 * its result as `followers` and passes over those lines. RecordOfRun notes what the present run
 * did, in the form the other functions read at the next run, so the two sides have to change
 * together.
 */
#include "exchange/previous_runs.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/failure.h"
#include "dbf/dbf_header.h"
#include "exchange/cell_number.h"
#include "exchange/row_changes.h"

namespace paytrans {

namespace {

constexpr const char* kOldIdBack = PAYTRANS_TEXT(
    "%1, row %2, has its ID from before the last run (%3) again instead of %4, which the last run gave it and its "
    "lines: a program wrote the row back from an old copy. Nothing was imported. Set the row's ID to %4 (or have "
    "the producing program read the row again before it writes it), then start paytrans again.");

// The bytes of `row` in an image of `table`'s layout.
std::string_view RowOf(std::string_view image, const ExchangeTable& table, std::size_t row) {
  const DbfTable& dbf = table.Table();
  return image.substr(static_cast<std::size_t>(DbfRowOffset(dbf.HeaderLength(), dbf.RecordLength(), row)),
                      dbf.RecordLength());
}

// Whether `row` is marked deleted in `image`, an image of `table`'s layout.
bool IsDeletedIn(std::string_view image, const ExchangeTable& table, std::size_t row) {
  return RowOf(image, table, row).front() == kDbfDeletedRow;
}

// Whether the file still has the layout the run of `run` read, with no row
// removed, so that rows keep their places.
bool SamePlaces(const ExchangeTable& now, std::string_view readNow, const std::string& layoutThen) {
  // An empty `layoutThen` gives nothing to compare with and counts as changed places.
  return !layoutThen.empty() && KeepsLayout(readNow.substr(0, now.Table().HeaderLength()), layoutThen);
}

// The cast drops a fraction: 12.7 gives 12.
std::int64_t WholeId(const ExchangeTable& table, std::size_t row, std::size_t column) {
  return static_cast<std::int64_t>(CellFloat(table, row, column));
}

}  // namespace

// Looks at the last run alone. If it renumbered row index 4 from 17 to 230 and the row holds 17
// again, this throws and names row 5, as users count from one. A row with 230 or some other number
// passes, and so does one whose ID the run left unchanged.
void CheckPreviousRenumbering(const ExchangeTables& exchange, const ImportRecord& record) {
  if (record.runs.empty()) return;
  const ImportedRun& last = record.runs.back();
  const CaptionTable& caption = exchange.Caption();
  if (!SamePlaces(caption, exchange.ReadImage("caption"), last.captionLayout)) return;
  const std::size_t id = caption.Columns().id;
  for (const RenumberedHeader& kept : last.kept) {
    if (kept.row >= caption.RowCount() || caption.IsDeleted(kept.row) || kept.from == kept.to) continue;
    if (caption.Get(kept.row, id).IsNull() || WholeId(caption, kept.row, id) != kept.from) continue;
    throw Failure(Message::Of(kOldIdBack, ExchangeFileName(caption.Path()), kept.row + 1, kept.from, kept.to));
  }
}

// A row counts as recalled when it is live and a recorded run deleted a row with the same place
// and hash; the same bytes in another row do not match. RecordOfRun hashed the row marked deleted,
// so this relies on RowHash giving the same for the live row. Call it before the present run marks
// rows deleted, as those are skipped. The result is in ascending order, which the binary search in
// RecordOfRun needs.
std::vector<std::size_t> RecalledRows(const ExchangeTables& exchange, const ImportRecord& record,
                                      std::string_view role) {
  const bool caption = role == "caption";
  std::set<std::pair<std::uint32_t, std::uint64_t>> deleted;
  for (const ImportedRun& run : record.runs)
    for (const DeletedRow& row : caption ? run.captionDeleted : run.detailDeleted) deleted.insert({row.row, row.hash});
  const ExchangeTable& table = caption ? static_cast<const ExchangeTable&>(exchange.Caption()) : exchange.Detail();
  const std::string_view image = exchange.ReadImage(role);
  std::vector<std::size_t> recalled;
  if (deleted.empty()) return recalled;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    if (table.IsDeleted(row)) continue;
    if (deleted.count({static_cast<std::uint32_t>(row), RowHash(RowOf(image, table, row))})) recalled.push_back(row);
  }
  return recalled;
}

// Considers live lines that name a header with no live row in the caption table. Such a line is
// held when a recorded run imported that header, or when it is late and was not held by the last
// run.
std::vector<std::size_t> LinesToHoldBack(const ExchangeTables& exchange, const ImportRecord& record,
                                         const std::map<std::size_t, std::int64_t>& followers) {
  std::vector<std::size_t> held;
  if (record.runs.empty()) return held;
  const ImportedRun& last = record.runs.back();
  const CaptionTable& caption = exchange.Caption();
  const DetailTable& detail = exchange.Detail();
  const std::size_t headerId = caption.Columns().id;
  const std::size_t recordInd = detail.Columns().recordInd;
  std::unordered_set<double> headers;
  for (std::size_t row = 0; row < caption.RowCount(); ++row)
    if (!caption.IsDeleted(row) && !caption.Get(row, headerId).IsNull())
      headers.insert(CellFloat(caption, row, headerId));
  std::unordered_set<double> imported;
  for (const ImportedRun& run : record.runs)
    for (const ImportedHeader& header : run.imported) imported.insert(static_cast<double>(header.exchangeId));
  // Known by hash and not by row number, so a line held back before is recognised even after the
  // rows have moved.
  const std::unordered_set<std::uint64_t> heldBefore(last.linesHeldBack.begin(), last.linesHeldBack.end());
  const std::string_view image = exchange.ReadImage("detail");
  const bool samePlaces = SamePlaces(detail, image, last.detailLayout);
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row) || detail.Get(row, recordInd).IsNull() || followers.count(row)) continue;
    const double header = CellFloat(detail, row, recordInd);
    if (headers.count(header)) continue;
    const bool namesImported = imported.count(header) > 0;
    // With `detailRows` at 100 and places unchanged, row index 99 is old and 100 is late. At the
    // next run row 100 lies below the new count and is late only if places changed; then
    // `heldBefore` keeps it from being held again for lateness.
    const bool late = !samePlaces || row >= last.detailRows;
    const bool seenBefore = heldBefore.count(RowHash(RowOf(image, detail, row))) > 0;
    if (namesImported || (late && !seenBefore)) held.push_back(row);
  }
  return held;
}

// Say the last run read 100 lines and imported header 57 as target 9001: a new line in row index
// 100 naming 57 is mapped to 9001. If `stillByTheRun` denies it, the line is left out, and
// LinesToHoldBack then holds it because 57 was imported.
std::map<std::size_t, std::int64_t> LinesThatFollow(
    const ExchangeTables& exchange, const ImportRecord& record,
    const std::function<bool(std::int64_t targetId, std::int64_t transaction)>& stillByTheRun) {
  std::map<std::size_t, std::int64_t> followers;
  if (record.runs.empty()) return followers;
  const ImportedRun& last = record.runs.back();
  const DetailTable& detail = exchange.Detail();
  if (!SamePlaces(detail, exchange.ReadImage("detail"), last.detailLayout)) return followers;
  // Exchange IDs imported exactly once in the record, by the last run.
  std::unordered_map<std::int64_t, int> times;
  for (const ImportedRun& run : record.runs)
    for (const ImportedHeader& header : run.imported) ++times[header.exchangeId];
  std::unordered_map<double, std::int64_t> targetOf;
  // An exchange ID imported more than once does not tell which target header a line means, so it
  // gets no entry.
  for (const ImportedHeader& header : last.imported)
    if (times[header.exchangeId] == 1) targetOf[static_cast<double>(header.exchangeId)] = header.targetId;
  const CaptionTable& caption = exchange.Caption();
  const std::size_t headerId = caption.Columns().id;
  // A live header with the same ID claims the line for itself, so its ID is taken out.
  for (std::size_t row = 0; row < caption.RowCount(); ++row)
    if (!caption.IsDeleted(row) && !caption.Get(row, headerId).IsNull())
      targetOf.erase(CellFloat(caption, row, headerId));
  const std::size_t recordInd = detail.Columns().recordInd;
  for (std::size_t row = last.detailRows; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row) || detail.Get(row, recordInd).IsNull()) continue;
    const auto header = targetOf.find(CellFloat(detail, row, recordInd));
    if (header != targetOf.end() && stillByTheRun(header->second, last.transaction))
      followers.emplace(row, header->second);
  }
  return followers;
}

// Call this once the tables hold the run's changes: it sets them against the images as read. A
// header read with 57 that now holds 9001 and is marked deleted gives the imported pair 57, 9001;
// one still live goes into `kept` with both numbers. Both row lists must be in ascending order for
// the binary searches.
ImportedRun RecordOfRun(const ExchangeTables& exchange, std::int64_t transaction,
                        const std::vector<std::size_t>& recalledHeaders, const std::vector<std::size_t>& heldBack) {
  ImportedRun run;
  run.transaction = transaction;
  const CaptionTable& caption = exchange.Caption();
  const DetailTable& detail = exchange.Detail();
  const std::string_view captionRead = exchange.ReadImage("caption");
  const std::string_view detailRead = exchange.ReadImage("detail");
  run.captionRows = static_cast<std::uint32_t>(caption.RowCount());
  run.detailRows = static_cast<std::uint32_t>(detail.RowCount());
  run.captionLayout = std::string(captionRead.substr(0, caption.Table().HeaderLength()));
  run.detailLayout = std::string(detailRead.substr(0, detail.Table().HeaderLength()));
  const CaptionTable captionAsRead = exchange.CaptionAsRead();
  const std::size_t id = caption.Columns().id;
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    // Rows already deleted when read are not this run's doing.
    if (captionAsRead.IsDeleted(row)) continue;
    const auto place = static_cast<std::uint32_t>(row);
    if (!caption.IsDeleted(row)) {
      run.kept.push_back({place, WholeId(captionAsRead, row, id), WholeId(caption, row, id)});
      continue;
    }
    run.captionDeleted.push_back({place, RowHash(RowOf(caption.Table().Image(), caption, row))});
    // A recalled header is noted as deleted but not as imported; a second entry for its ID would
    // make LinesThatFollow drop it as ambiguous.
    if (!std::binary_search(recalledHeaders.begin(), recalledHeaders.end(), row))
      run.imported.push_back({WholeId(captionAsRead, row, id), WholeId(caption, row, id)});
  }
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (IsDeletedIn(detailRead, detail, row)) continue;
    // Tested before the deletion mark, so a held line goes into `linesHeldBack` alone, with the
    // hash of its bytes as read.
    if (std::binary_search(heldBack.begin(), heldBack.end(), row)) {
      run.linesHeldBack.push_back(RowHash(RowOf(detailRead, detail, row)));
    } else if (detail.IsDeleted(row)) {
      run.detailDeleted.push_back(
          {static_cast<std::uint32_t>(row), RowHash(RowOf(detail.Table().Image(), detail, row))});
    }
  }
  return run;
}

}  // namespace paytrans
