#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/caption_table.h"
#include "exchange/detail_table.h"
#include "exchange/exchange_file_lock.h"
#include "exchange/folder_lock.h"
#include "exchange/journal_format.h"

namespace paytrans {

// caption.DBF and detail.DBF of one folder, opened and locked (see
// ExchangeFileLock): caption.DBF first.
struct ExchangeFileLocks {
  static ExchangeFileLocks Acquire(const std::filesystem::path& folder,
                                   const std::vector<LockRange>& recordLocks = kCommonRecordLockRanges);
  // Both files of `folder` held alone (see ExchangeFileLock::AcquireAlone),
  // or nullopt.
  static std::optional<ExchangeFileLocks> AcquireAlone(
      const std::filesystem::path& folder, const std::vector<LockRange>& recordLocks = kCommonRecordLockRanges);

  // The lock of the file with this role ("caption" or "detail").
  ExchangeFileLock& ForRole(std::string_view role);

  ExchangeFileLock caption;
  ExchangeFileLock detail;
};

// Where the path of `held` names another file than the one locked (the
// producer renamed a new file over it), locks that file and takes it in its
// place; whoever then reads or writes through `held` meets the file at the
// path. Throws Failure as ExchangeFileLock::Acquire does.
void FollowRename(ExchangeFileLock& held);

// The two exchange tables of one folder, held in memory while a run works on
// them: caption.DBF with its headers and detail.DBF with their lines. The
// files stay locked, and every change the run makes reaches them through the
// run journal (see Changes()), in place.
class ExchangeTables {
 public:
  static constexpr const char* kCaptionFile = "caption.DBF";
  static constexpr const char* kDetailFile = "detail.DBF";

  // Locks both files of `folder` and reads them (see Read).
  static ExchangeTables Open(const std::filesystem::path& folder);

  // Reads both locked files through their locks: each must be a valid dBase
  // table with every field the program uses. Rows marked deleted are kept
  // but never seen by the passes. A file that another program is still
  // writing (a counted row not yet whole, a whole row after the counted ones,
  // an unfinished dBase IV transaction) is read again for up to
  // kExchangePatience, then refused: "<name> in <folder> is still being
  // written by another program (...). Nothing was imported; wait until that
  // program has finished, then start paytrans again." A table with an index
  // the run would leave stale (byte 28 set, or an .MDX, .CDX or .NTX file of
  // its name beside it) is refused, and so is a file the memory cannot hold
  // twice, as read and as the run changes it: "not enough memory to read
  // <name> (<n> MB): ...". Throws Failure naming the file and what is wrong.
  // Changes nothing on disk.
  static ExchangeTables Read(const std::filesystem::path& folder, ExchangeFileLocks locks);

  // The folder the tables were read from.
  const std::filesystem::path& Folder() const { return folder_; }

  CaptionTable& Caption() { return caption_; }
  const CaptionTable& Caption() const { return caption_; }
  DetailTable& Detail() { return detail_; }
  const DetailTable& Detail() const { return detail_; }

  // Rows not marked deleted, headers plus lines.
  std::size_t LiveRowCount() const;

  // For tests: writes both tables back to their files in place, as a run's
  // journal does after its commit.
  void Save();

  // The image (header and rows) of the file with this role ("caption" or
  // "detail") as it was read, before any change in memory.
  std::string_view ReadImage(std::string_view role) const;

  // caption.DBF as it was read, before any change in memory.
  CaptionTable CaptionAsRead() const;

  // Only these rows of detail.DBF as they were read: row i of the table is
  // the file's row rows[i]. Holds those rows alone, not a copy of the file.
  DetailTable DetailRowsAsRead(const std::vector<std::size_t>& rows) const;

  // Leaves these rows of detail.DBF out of the run: no pass sees them (they
  // are marked deleted in memory), and the run writes nothing into them.
  void HoldBackLines(const std::vector<std::size_t>& rows);

  // Both files as the journal holds them: each file's header as read and the
  // rows changed in memory since, lines held back aside.
  std::vector<JournalFile> Changes() const;

  // Keeps the folder's lock (see FolderLock) for as long as the tables stay
  // locked.
  void KeepFolderLock(std::unique_ptr<FolderLock> lock) { folderLock_ = std::move(lock); }

  // The exchange folder, open: the folder lock's, or (without one) opened
  // now (see OpenedFolder::Open).
  std::shared_ptr<const OpenedFolder> OpenFolder() const;

  // Before the commit: checks that the folder's lock still holds and that
  // each file holds the rows the run read, as it read them, perhaps followed
  // by rows appended since. A file another program renamed over the path is
  // locked and taken instead when it holds those rows. Throws Failure "<name>
  // in <folder> was changed by another program while paytrans was
  // importing: rows paytrans had read were changed or removed. Nothing was
  // imported; start paytrans again." otherwise.
  void CheckUnchanged();

  // The files' locks. Throws Failure after Release().
  ExchangeFileLocks& Locks();

  // Gives up the locks on both files and the folder's lock.
  void Release();

 private:
  ExchangeTables(std::filesystem::path folder, CaptionTable caption, DetailTable detail, ExchangeFileLocks locks);

  std::filesystem::path folder_;
  CaptionTable caption_;
  DetailTable detail_;
  // The images of both files as read, before any change in memory.
  std::string captionRead_;
  std::string detailRead_;
  std::vector<std::size_t> heldBack_;
  std::optional<ExchangeFileLocks> locks_;
  std::unique_ptr<FolderLock> folderLock_;
};

// Finds `name` in `folder`, matching the file name without regard to letter
// case as the producer's system does; `folder / name` when there is no such
// file.
std::filesystem::path FindExchangeFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace paytrans
