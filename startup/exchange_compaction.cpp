#include "startup/exchange_compaction.h"

#include "exchange/compaction.h"
#include "exchange/run_journal.h"
#include "startup/exchange_folder.h"

namespace paytrans {

namespace {

Compaction CompactTable(const ExchangeTables& tables, const char* role, const DbfTable& table) {
  return Compact(role, table.Path().filename().string(), tables.ReadImage(role), table.Layout());
}

}  // namespace

CompactionDone CompactExchangeFiles(const Settings& settings) {
  LockedExchangeFolder locked = LockExchangeFolder(settings);
  RecoverInterruptedRun(settings, locked.files);
  ExchangeTables tables = ExchangeTables::Read(settings.exchangeFolder, std::move(locked.files));
  tables.KeepFolderLock(std::move(locked.folderLock));
  const Compaction caption = CompactTable(tables, "caption", tables.Caption().Table());
  const Compaction detail = CompactTable(tables, "detail", tables.Detail());
  const CompactionDone done{tables.Caption().Table().RowCount() - caption.file.keepRows,
                            tables.Detail().RowCount() - detail.file.keepRows};
  if (done.captionRows == 0 && done.detailRows == 0) return done;  // nothing to remove: the files stay as they are

  JournalRecord record;
  record.files = {caption.file, detail.file};
  const ImportRecord imports = ReadImportRecord(settings.exchangeFolder);
  if (!imports.runs.empty()) record.importRecord = EncodeImportRecord(CompactedRecord(imports, caption, detail));
  // Nothing to commit: the rewrite is due as soon as it is journaled.
  RunJournal journal(settings.exchangeFolder);
  journal.Write(std::move(record));
  journal.MarkCommitted();
  journal.Apply(tables.Locks());
  return done;
}

}  // namespace paytrans
