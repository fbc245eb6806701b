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

// What the target shows of the run a journal describes.
CommitEvidence EvidenceOf(FbConnection& target, const JournalRecord& record) {
  TargetReader reader(target);
  CommitEvidence evidence;
  evidence.transactionActive = reader.TransactionActive(record.transaction);
  evidence.database = {target.Database(), reader.DatabaseCreated()};
  const auto rows = reader.RowsWrittenBy("FACIALFINCAPTION", record.headerIds, record.transaction);
  evidence.rowsByTheRun = rows.byTransaction;
  evidence.rowsByOthers = rows.byOthers;
  return evidence;
}

}  // namespace

ExchangeAndTarget::ExchangeAndTarget(Settings settings, ExchangeTables exchange, std::unique_ptr<FbConnection> target)
    : settings_(std::move(settings)), exchange_(std::move(exchange)), target_(std::move(target)) {}

std::unique_ptr<ExchangeAndTarget> ExchangeAndTarget::Create(const Settings& settings) {
  const auto& folder = settings.exchangeFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) throw Failure(Message::Of(kNoExchangeFolder, folder.string()));
  auto folderLock = FolderLock::Acquire(folder);
  for (const char* name : {ExchangeTables::kCaptionFile, ExchangeTables::kDetailFile})
    CheckWritable(FindExchangeFile(folder, name));
  // The files' locks come before the journal is read: no journal is made
  // good or dropped while another program may be writing the files.
  ExchangeFileLocks locks = ExchangeFileLocks::Acquire(folder);

  std::unique_ptr<FbConnection> target;
  RunJournal journal(folder);
  journal.Recover(locks, [&](const JournalRecord& record) {
    target = ConnectTarget(settings);
    return EvidenceOf(*target, record);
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
    exchange.emplace(ExchangeTables::Read(folder, std::move(locks)));
  } catch (...) {
    checkedTarget.wait();
    throw;
  }
  target = checkedTarget.get();
  exchange->KeepFolderLock(std::move(folderLock));
  return std::unique_ptr<ExchangeAndTarget>(new ExchangeAndTarget(settings, std::move(*exchange), std::move(target)));
}

}  // namespace paytrans
