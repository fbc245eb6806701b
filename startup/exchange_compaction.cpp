#include "startup/exchange_compaction.h"

#include <system_error>

#include "base/failure.h"
#include "dbf/dbf_header.h"
#include "exchange/compaction.h"
#include "exchange/run_journal.h"
#include "files/file_system.h"
#include "startup/exchange_folder.h"

namespace paytrans {

namespace {

Compaction CompactTable(const ExchangeTables& tables, const char* role, const ExchangeTable& table) {
  return Compact(role, table.Path().filename().string(), tables.ReadImage(role), table.Table().Layout());
}

// The row count in the header of the file `lock` holds; `otherwise` when
// it cannot be read.
std::size_t RowCountNow(const ExchangeFileLock& lock, std::size_t otherwise) {
  std::string header(kDbfHeaderSize, '\0');
  try {
    header.resize(Files().ReadAt(lock.File(), 0, header.data(), header.size()));
  } catch (const std::system_error&) {
    return otherwise;
  }
  return header.size() == kDbfHeaderSize ? ReadDbfHeader(header).rowCount : otherwise;
}

CompactionDone CompactLocked(const Settings& settings, LockedExchangeFolder locked) {
  // The target is asked only when the journal of an interrupted run needs it.
  std::unique_ptr<FbConnection> target;
  RecoverInterruptedRun(settings, locked, [&]() -> FbConnection& {
    if (!target) target = ConnectTarget(settings);
    return *target;
  });
  const std::shared_ptr<const OpenedFolder> folder = locked.folderLock->Folder();
  ExchangeTables tables = ExchangeTables::Read(settings.exchangeFolder, std::move(locked.files));
  tables.KeepFolderLock(std::move(locked.folderLock));
  const Compaction caption = CompactTable(tables, "caption", tables.Caption());
  const Compaction detail = CompactTable(tables, "detail", tables.Detail());
  if (caption.file.changes.empty() && detail.file.changes.empty() &&
      caption.file.keepRows == tables.Caption().RowCount() && detail.file.keepRows == tables.Detail().RowCount())
    return {};  // nothing to remove: the files stay as they are

  JournalRecord record;
  record.files = {caption.file, detail.file};
  const ImportRecord imports = ReadImportRecord(*folder);
  if (!imports.runs.empty()) record.importRecord = EncodeImportRecord(CompactedRecord(imports, caption, detail));
  // Nothing to commit: the rewrite is due as soon as it is journaled.
  RunJournal journal(folder);
  journal.Write(std::move(record));
  journal.MarkCommitted();
  journal.Apply(tables.Locks());
  // Rows a producer appended meanwhile stay after the kept ones, and so do
  // the rows marked deleted before them: the file is not cut.
  const auto removed = [&](const char* role, std::size_t before) {
    const std::size_t now = RowCountNow(tables.Locks().ForRole(role), before);
    return before > now ? before - now : 0;
  };
  return {removed("caption", tables.Caption().RowCount()), removed("detail", tables.Detail().RowCount())};
}

}  // namespace

CompactionDone CompactExchangeFiles(const Settings& settings) {
  return CompactLocked(settings, LockExchangeFolder(settings));
}

std::optional<CompactionDone> CompactExchangeFilesWhenAlone(const Settings& settings) {
  std::unique_ptr<FolderLock> folderLock;
  try {
    folderLock = FolderLock::Acquire(settings.exchangeFolder);
  } catch (const Failure&) {
    return std::nullopt;  // another paytrans has the folder
  }
  std::optional<ExchangeFileLocks> files =
      ExchangeFileLocks::AcquireAlone(settings.exchangeFolder, settings.recordLocks);
  if (!files) return std::nullopt;
  const CompactionDone done = CompactLocked(settings, {std::move(folderLock), std::move(*files)});
  if (done.captionRows == 0 && done.detailRows == 0) return std::nullopt;
  return done;
}

}  // namespace paytrans
