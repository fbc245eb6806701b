#include "startup/exchange_and_target.h"

#include <future>
#include <optional>

#include "base/failure.h"
#include "exchange/exchange_file_lock.h"
#include "exchange/run_journal.h"
#include "target/target_reader.h"

namespace paytrans {

namespace {

constexpr const char* kNoExchangeFolder = PAYTRANS_TEXT("The exchange folder %1 was not found.");

std::unique_ptr<FbConnection> ConnectTarget(const Settings& settings) {
  return FbConnection::Open(ConnectionParams{settings.server, settings.user, settings.password});
}

}  // namespace

ExchangeAndTarget::ExchangeAndTarget(std::unique_ptr<FolderLock> lock, Settings settings, ExchangeTables exchange,
                                     std::unique_ptr<FbConnection> target)
    : lock_(std::move(lock)),
      settings_(std::move(settings)),
      exchange_(std::move(exchange)),
      target_(std::move(target)) {}

std::unique_ptr<ExchangeAndTarget> ExchangeAndTarget::Create(const Settings& settings) {
  const auto& folder = settings.exchangeFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) throw Failure(Message::Of(kNoExchangeFolder, folder.string()));
  auto lock = FolderLock::Acquire(folder);
  // Before anything changes: the finished files must be able to take the
  // exchange files' place.
  for (const char* name : {ExchangeTables::kCaptionFile, ExchangeTables::kDetailFile})
    CheckReplaceable(FindExchangeFile(folder, name));

  std::unique_ptr<FbConnection> target;
  RunJournal journal(folder);
  journal.Recover([&](const RunJournal::Marker& marker) {
    target = ConnectTarget(settings);
    const auto version = TargetReader(*target).RecordVersion(marker.table, marker.id);
    if (!version) return RunJournal::MarkerRow::kMissing;
    return *version == marker.transaction ? RunJournal::MarkerRow::kWrittenByTheRun
                                          : RunJournal::MarkerRow::kWrittenByAnother;
  });

  // The target is attached and checked while the exchange files are read;
  // a file that cannot be read is still what start-up reports first.
  std::future<std::unique_ptr<FbConnection>> checkedTarget =
      std::async(std::launch::async, [&settings, attached = std::move(target)]() mutable {
        if (!attached) attached = ConnectTarget(settings);
        for (const char* table : kTargetTables) attached->CheckTable(table);
        return std::move(attached);
      });
  std::optional<ExchangeTables> exchange;
  try {
    exchange.emplace(ExchangeTables::Open(folder));
  } catch (...) {
    checkedTarget.wait();
    throw;
  }
  target = checkedTarget.get();
  return std::unique_ptr<ExchangeAndTarget>(
      new ExchangeAndTarget(std::move(lock), settings, std::move(*exchange), std::move(target)));
}

}  // namespace paytrans
