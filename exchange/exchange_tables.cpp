#include "exchange/exchange_tables.h"

#include "base/text.h"

namespace paytrans {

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

ExchangeTables::ExchangeTables(std::filesystem::path folder, CaptionTable caption, DbfTable detail)
    : folder_(std::move(folder)),
      caption_(std::move(caption)), detail_(std::move(detail)), detailColumns_(DetailColumns::Resolve(detail_)) {}

ExchangeTables ExchangeTables::Open(const std::filesystem::path& folder) {
  DbfTable caption = DbfTable::Open(FindExchangeFile(folder, kCaptionFile));
  DbfTable detail = DbfTable::Open(FindExchangeFile(folder, kDetailFile));
  return ExchangeTables(folder, CaptionTable(std::move(caption)), std::move(detail));
}

std::size_t ExchangeTables::LiveRowCount() const {
  return caption_.Table().LiveRowCount() + detail_.LiveRowCount();
}

void ExchangeTables::Save() const {
  caption_.Table().Save();
  detail_.Save();
}

}  // namespace paytrans
