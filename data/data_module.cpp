/*
 * Starts a run by taking the exchange folder's lock, settling what the run journal still holds,
 * and then reading the exchange files while another thread attaches and checks the target. The
 * lock comes first, so recovery and reading both happen under it. The finished DataModule takes
 * over the lock, tables and connection.
 */
#include "data/data_module.h"

#include <future>
#include <optional>

#include "data/failure.h"
#include "data/run_journal.h"
#include "data/target_reader.h"

namespace paytrans {

namespace {

std::unique_ptr<FbConnection> ConnectTolm(const Settings& settings) {
  return FbConnection::Open(ConnectionParams{settings.server, settings.user, settings.password});
}

}  // namespace

DataModule::DataModule(std::unique_ptr<FolderLock> lock, Settings settings, ExchangeTables exchange,
                       std::unique_ptr<FbConnection> tolm)
    : lock_(std::move(lock)),
      settings_(std::move(settings)),
      exchange_(std::move(exchange)),
      tolm_(std::move(tolm)) {}

std::unique_ptr<DataModule> DataModule::Create(const Settings& settings) {
  const auto& folder = settings.exchangeFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw Failure("The exchange folder " + folder.string() + " was not found.");
  auto lock = FolderLock::Acquire(folder);

  std::unique_ptr<FbConnection> tolm;
  RunJournal journal(folder);
  // The target is attached here only if the journal asks whether a marked row arrived; otherwise
  // `tolm` stays null and the task below connects.
  journal.Recover([&](const RunJournal::Marker& marker) {
    tolm = ConnectTolm(settings);
    return TargetReader(*tolm).HasRowWithId(marker.table, marker.id);
  });

  // The target is attached and checked while the exchange files are read;
  // a file that cannot be read is still what start-up reports first.
  std::future<std::unique_ptr<FbConnection>> checkedTolm =
      std::async(std::launch::async, [&settings, attached = std::move(tolm)]() mutable {
        if (!attached) attached = ConnectTolm(settings);
        for (const char* table : kTargetTables) attached->CheckTable(table);
        return std::move(attached);
      });
  std::optional<ExchangeTables> exchange;
  try {
    exchange.emplace(ExchangeTables::Open(folder));
  } catch (...) {
    // wait() leaves the task's own exception in the future, so the file's error is the one passed
    // on.
    checkedTolm.wait();
    throw;
  }
  tolm = checkedTolm.get();
  return std::unique_ptr<DataModule>(new DataModule(std::move(lock), settings, std::move(*exchange), std::move(tolm)));
}

}  // namespace paytrans
