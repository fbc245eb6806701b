// Hostile exchange rows against a small fixed target database: the run's
// preparation and both validation passes either end with a Failure (the
// message a run would show) or mark and renumber the rows; nothing else may
// escape, and no sanitizer may complain.
//
// The files keep the producer's layouts so that the bytes reach the passes
// instead of the header checks (dbf_table_fuzz covers those). An input is
//   byte 0      bit 0: both files in CP866 instead of Windows-1251
//   byte 1      how many caption rows follow
//   then        that many caption records, then detail records to the end
// (records of the layouts' lengths; a short last record is dropped).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "demo/demo_folder.h"
#include "demo/exchange_layout.h"
#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "import/validation.h"
#include "target_database/target_reader.h"

namespace paytrans::fuzz {
namespace {

class NoEvents : public RunEvents {
 public:
  void RunStarted() override {}
  void PassDone(int, int) override {}
  void RunFinished() override {}
  void RunFailed(const std::string&) override {}
};

// The header of an empty exchange file (its bytes up to the first record)
// and its record length.
struct EmptyFile {
  std::string header;
  std::size_t recordLength = 0;
};

EmptyFile ReadEmpty(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DbfTable table = DbfTable::FromBytes(file, bytes);
  const DbfField& last = table.Fields().back();
  EmptyFile empty{bytes.substr(0, 32 + 32 * table.Fields().size() + 1),
                  1 + last.offset + static_cast<std::size_t>(last.width)};
  return empty;
}

// Set up once per process: the target database with the demo reference rows,
// one attachment to it, and the empty exchange files in both code pages.
struct Fixture {
  Fixture() {
    const std::string root = ScratchFolder();
    const auto database = root + "/target.fdb";
    demo::CreateTargetDatabase(database, /*forcedWrites=*/false);
    target = FbConnection::Open(ConnectionParams{database, "SYSDBA", ""});
    target->ExecuteScript(demo::ReadDemoFile("demo_rows.sql"));
    for (const bool dos : {false, true}) {
      const auto folder = root + (dos ? "/empty866" : "/empty1251");
      demo::CreateEmptyExchange(folder, dos ? CodePage::kCp866 : CodePage::kWindows1251);
      caption[dos] = ReadEmpty(folder + "/" + ExchangeTables::kCaptionFile);
      detail[dos] = ReadEmpty(folder + "/" + ExchangeTables::kDetailFile);
    }
    exchange = root + "/exchange";
    std::filesystem::create_directories(exchange);
  }
  std::unique_ptr<FbConnection> target;
  EmptyFile caption[2];
  EmptyFile detail[2];
  std::filesystem::path exchange;
};

void PutWord32(std::string& bytes, std::size_t at, std::size_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Writes an exchange file of the empty file's layout holding `rows`.
void WriteTable(const std::filesystem::path& file, const EmptyFile& empty, std::string_view rows) {
  std::string bytes = empty.header;
  PutWord32(bytes, 4, rows.size() / empty.recordLength);
  bytes.append(rows.substr(0, rows.size() - rows.size() % empty.recordLength));
  bytes += '\x1A';
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Validate(FbConnection& connection, ExchangeTables& exchange) {
  NoEvents events;
  TargetReader target(connection);
  ValidateExchange(exchange, target, events);
}

}  // namespace
}  // namespace paytrans::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paytrans;
  static fuzz::Fixture fixture;
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool dos = (data[0] & 1) != 0;
  const fuzz::EmptyFile& caption = fixture.caption[dos];
  const fuzz::EmptyFile& detail = fixture.detail[dos];
  const std::string_view rows = input.substr(2);
  const std::size_t captionBytes = std::min(rows.size(), data[1] * caption.recordLength);
  fuzz::WriteTable(fixture.exchange / ExchangeTables::kCaptionFile, caption, rows.substr(0, captionBytes));
  fuzz::WriteTable(fixture.exchange / ExchangeTables::kDetailFile, detail, rows.substr(captionBytes));
  try {
    ExchangeTables exchange = ExchangeTables::Open(fixture.exchange);
    fuzz::Validate(*fixture.target, exchange);
  } catch (const Failure&) {
  }
  return 0;
}
