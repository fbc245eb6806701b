#include "tests/support/sample_exchange.h"

#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "demo/demo_folder.h"
#include "exchange/exchange_tables.h"
#include "tests/support/producer_writes.h"

namespace paytrans::test_support {

std::filesystem::path MakeExchange(const TempDir& dir, bool linked) {
  const auto files = dir / (linked ? "real" : "exchange");
  demo::CreateEmptyExchange(files);
  AppendInPlace(files / "caption.DBF", {demo::OrdinaryHeader(1, 101), demo::OrdinaryHeader(2, 102)});
  AppendInPlace(files / "detail.DBF", {demo::Line(1, 1), demo::Line(2, 2)});
  if (!linked) return files;
  const auto exchange = dir / "exchange";
  std::filesystem::create_directories(exchange);
  std::filesystem::create_symlink(files / "caption.DBF", exchange / "caption.DBF");
  std::filesystem::create_symlink("../real/detail.DBF", exchange / "detail.DBF");
  return exchange;
}

JournalRecord FirstDocumentImported(ExchangeTables& tables) {
  CaptionTable& caption = tables.Caption();
  caption.Delete(0);
  caption.SetId(1, Value(502.0));
  tables.Detail().Delete(0);
  JournalRecord record;
  record.transaction = 77;
  record.database = {"tolm.fdb", "2026-01-01"};
  record.headerIds = {501};
  record.lineIds = {901};
  record.files = tables.Changes();
  return record;
}

std::vector<std::string> Documents(const std::filesystem::path& caption) {
  const DbfTable table = DbfTable::Open(caption);
  const std::size_t field = table.Field("DOCNUMBER");
  std::vector<std::string> documents;
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    if (!table.IsDeleted(row)) documents.push_back("DOCNUMBER=" + table.Get(row, field).ToText());
  return documents;
}

}  // namespace paytrans::test_support
