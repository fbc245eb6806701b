#include "startup/exchange_and_target.h"

#include <exception>
#include <future>
#include <optional>

#include "startup/exchange_folder.h"
#include "target_database/program_objects.h"

namespace paytrans {

ExchangeAndTarget::ExchangeAndTarget(Settings settings, ExchangeTables exchange, std::unique_ptr<FbConnection> target)
    : settings_(std::move(settings)), exchange_(std::move(exchange)), target_(std::move(target)) {}

std::unique_ptr<FbConnection> ExchangeAndTarget::CheckedTarget(const Settings& settings) {
  std::unique_ptr<FbConnection> target = ConnectTarget(settings);
  for (const char* table : kTargetTables) target->CheckTable(table);
  return target;
}

std::unique_ptr<ExchangeAndTarget> ExchangeAndTarget::Create(const Settings& settings) {
  // The target is attached before the folder is locked: while a server is
  // slow to answer, or never does, the folder stays free for another
  // paytrans (a scheduled run, a compaction). Only what needs no lock is
  // looked at first.
  CheckExchangeFolder(settings);
  std::unique_ptr<FbConnection> target;
  std::exception_ptr unattached;
  try {
    target = ConnectTarget(settings);
  } catch (const Failure&) {
    unattached = std::current_exception();
  }
  LockedExchangeFolder locked = LockExchangeFolder(settings);
  // A run interrupted after its commit is finished without the target, even
  // one that cannot be reached now.
  RecoverInterruptedRun(settings, locked, [&]() -> FbConnection& {
    if (!target) std::rethrow_exception(unattached);
    return *target;
  });
  if (unattached) std::rethrow_exception(unattached);

  // The target is checked while the exchange files are read; a file that
  // cannot be read is still what start-up reports first.
  std::future<std::unique_ptr<FbConnection>> checkedTarget =
      std::async(std::launch::async, [&settings, attached = std::move(target)]() mutable {
        for (const char* table : kTargetTables) attached->CheckTable(table);
        if (!settings.historyInFolder) CheckProgramObjects(*attached);
        return std::move(attached);
      });
  std::optional<ExchangeTables> exchange;
  try {
    exchange.emplace(ExchangeTables::Read(settings.exchangeFolder, std::move(locked.files)));
  } catch (...) {
    checkedTarget.wait();
    throw;
  }
  target = checkedTarget.get();
  exchange->KeepFolderLock(std::move(locked.folderLock));
  return std::unique_ptr<ExchangeAndTarget>(new ExchangeAndTarget(settings, std::move(*exchange), std::move(target)));
}

}  // namespace paytrans
