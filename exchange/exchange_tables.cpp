#include "exchange/exchange_tables.h"

#include "base/text.h"

namespace paytrans {

namespace {

FileFingerprint FingerprintOfTable(const DbfTable& table) {
  return FingerprintOf(table.Image(), table.HeaderLength(), table.RecordLength(), table.RowCount());
}

}  // namespace

std::filesystem::path FindExchangeFile(const std::filesystem::path& folder, const std::string& name) {
  const auto exact = folder / name;
  std::error_code error;
  if (std::filesystem::exists(exact, error)) return exact;
  // Files copied from Windows often arrive as caption.dbf or CAPTION.DBF.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (EqualIgnoringAsciiCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

ExchangeTables::ExchangeTables(std::filesystem::path folder, CaptionTable caption, DbfTable detail,
                               std::vector<ExchangeFileLock> locks)
    : folder_(std::move(folder)),
      caption_(std::move(caption)),
      detail_(std::move(detail)),
      detailColumns_(DetailColumns::Resolve(detail_)),
      captionRead_(FingerprintOfTable(caption_.Table())),
      detailRead_(FingerprintOfTable(detail_)),
      locks_(std::move(locks)) {}

ExchangeTables ExchangeTables::Open(const std::filesystem::path& folder) {
  // Each file is locked before it is read, so that a program that locks
  // while it writes has either finished or not begun.
  std::vector<ExchangeFileLock> locks;
  const auto captionFile = FindExchangeFile(folder, kCaptionFile);
  locks.push_back(ExchangeFileLock::Acquire(captionFile, kExchangePatience));
  DbfTable caption = DbfTable::Open(captionFile);
  const auto detailFile = FindExchangeFile(folder, kDetailFile);
  locks.push_back(ExchangeFileLock::Acquire(detailFile, kExchangePatience));
  DbfTable detail = DbfTable::Open(detailFile);
  return ExchangeTables(folder, CaptionTable(std::move(caption)), std::move(detail), std::move(locks));
}

std::size_t ExchangeTables::LiveRowCount() const { return caption_.Table().LiveRowCount() + detail_.LiveRowCount(); }

void ExchangeTables::Save() const {
  caption_.Table().Save();
  detail_.Save();
}

}  // namespace paytrans
