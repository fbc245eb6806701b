/*
 * Loads the caption and detail tables of a folder under file locks and keeps, beside each table
 * the run changes, a second copy of its bytes as read. That copy is the baseline: the changes to
 * be written are found by comparing it with the table in memory, and the check before the commit
 * compares it with the file on disk. Reading goes from lock to settled bytes to index check to
 * parsed table, and a refusal at any step throws. Once the locks are released the tables can still
 * be read in memory, but whatever needs the file locks throws.
 */
#include "exchange/exchange_tables.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "base/failure.h"
#include "base/text.h"
#include "dbf/dbf_header.h"
#include "exchange/in_place_changes.h"
#include "files/file_system.h"
#include "files/whole_file.h"

namespace paytrans {

namespace {

// %1 is the file as ExchangeFileName words it, and %2 is one of the three reasons below, picked by
// WriteInProgress.
constexpr const char* kStillWriting = PAYTRANS_TEXT(
    "%1 is still being written by another program (%2). Nothing was imported; wait until that program has finished, "
    "then start paytrans again.");
constexpr const char* kRowNotWhole = PAYTRANS_TEXT("its header counts a row that is not yet whole");
constexpr const char* kRowsBeyondCount = PAYTRANS_TEXT("a whole row follows the rows its header counts");
constexpr const char* kTransactionOpen = PAYTRANS_TEXT("its header marks a transaction that is not finished");
// %2 is either kProductionIndex, when the header itself tells of the index, or the name of the
// index file found beside the table.
constexpr const char* kIndexed = PAYTRANS_TEXT(
    "%1 has an index (%2), which paytrans would leave out of date when it marks the rows it imports. Nothing was "
    "imported; have the producing program write the table without an index.");
constexpr const char* kProductionIndex = PAYTRANS_TEXT("its header names a production index");
constexpr const char* kChangedBefore = PAYTRANS_TEXT(
    "%1 was changed by another program while paytrans was importing: rows paytrans had read were changed or removed. "
    "Nothing was imported; start paytrans again.");
constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");

// An index file of the table at `file` beside it, if any.
std::optional<std::filesystem::path> IndexBeside(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened for listing gives an empty loop,
  // which counts as no index.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    const auto& path = entry.path();
    // The whole stem must match: for caption.DBF, CAPTION.CDX is an index of the table and
    // caption2.cdx is not.
    if (!EqualIgnoringAsciiCase(path.stem().string(), stem)) continue;
    for (const char* extension : {".mdx", ".cdx", ".ntx"})
      if (EqualIgnoringAsciiCase(path.extension().string(), extension)) return path;
  }
  return std::nullopt;
}

// ReadSettled returns before it asks for a reason when the state is kSettled, so that case is
// listed only to keep the switch complete.
Message WriteInProgress(DbfWriteState state) {
  switch (state) {
    case DbfWriteState::kRowNotWhole:
      return Message::Of(kRowNotWhole);
    case DbfWriteState::kRowsBeyondCount:
      return Message::Of(kRowsBeyondCount);
    case DbfWriteState::kTransactionOpen:
    case DbfWriteState::kSettled:
      break;
  }
  return Message::Of(kTransactionOpen);
}

// The whole file, once no write of another program is under way in it.
FileBytes ReadSettled(const ExchangeFileLock& lock) {
  // The deadline is set once, before the first read, so the time spent reading a large file counts
  // against the patience too.
  const auto giveUp = std::chrono::steady_clock::now() + kExchangePatience;
  for (;;) {
    FileBytes bytes = ReadWholeFile(lock.File(), lock.Path());
    const DbfWriteState state = WriteStateOf({bytes.data(), bytes.size()});
    if (state == DbfWriteState::kSettled) return bytes;
    // Checked after a read, so the file is read at least once, and a file that settles on the last
    // try is still accepted.
    if (std::chrono::steady_clock::now() >= giveUp)
      throw Failure(Message::Of(kStillWriting, ExchangeFileName(lock.Path()), WriteInProgress(state)),
                    FailureKind::kBusy);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

DbfTable ReadTable(const ExchangeFileLock& lock) {
  FileBytes bytes = ReadSettled(lock);
  // The size test comes first so that ReadDbfHeader only gets a full header; a shorter file goes
  // on to FromFileBytes.
  if (bytes.size() >= kDbfHeaderSize && ReadDbfHeader({bytes.data(), bytes.size()}).productionIndex)
    throw Failure(Message::Of(kIndexed, ExchangeFileName(lock.Path()), Message::Of(kProductionIndex)));
  if (const auto index = IndexBeside(lock.Path()))
    throw Failure(Message::Of(kIndexed, ExchangeFileName(lock.Path()), index->filename()));
  return DbfTable::FromFileBytes(lock.Path(), std::move(bytes));
}

// Up to `length` bytes of the file in `lock` from `offset`, fewer where it
// ends, into `bytes`.
void ReadPart(const ExchangeFileLock& lock, std::uint64_t offset, std::size_t length, std::string& bytes) {
  // The buffer is sized for the full request and then cut to what was read, so its length tells
  // the caller whether the file ended early.
  bytes.resize(length);
  try {
    bytes.resize(Files().ReadAt(lock.File(), offset, bytes.data(), length));
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotRead, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
}

// Whether the file in `lock` still starts with the header and rows `read`:
// the same layout (see KeepsLayout) and the same rows, read a piece at a
// time.
bool StillHoldsRowsRead(const ExchangeFileLock& lock, std::string_view read) {
  const std::size_t headerLength = ReadDbfHeader(read).headerLength;
  std::string now;
  // The header is judged by its layout and not byte for byte, because an append by another program
  // changes its row count and update date.
  ReadPart(lock, 0, headerLength, now);
  if (!KeepsLayout(now, read.substr(0, headerLength))) return false;
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  // Only the length read before is compared, so rows appended since don't matter. The last piece
  // is cut by substr: 2,500,000 bytes with a header of 97 are compared from 97, 1,048,673 and
  // 2,097,249, the last piece being 402,751 bytes. A file that has become shorter gives a shorter
  // piece, which is unequal.
  for (std::size_t at = headerLength; at < read.size(); at += kPiece) {
    const std::string_view expected = read.substr(at, kPiece);
    ReadPart(lock, at, expected.size(), now);
    if (now != expected) return false;
  }
  return true;
}

// The header comes from the bytes as read, not from the table in memory, while the changed rows
// come from comparing the two. Both must therefore hold the same rows in the same order.
JournalFile ChangesOf(const char* role, const DbfTable& table, const std::string& read) {
  JournalFile file;
  file.role = role;
  file.name = table.Path().filename().string();
  file.header = read.substr(0, table.HeaderLength());
  file.changes = ChangedRows(read, table.Image(), table.Layout());
  return file;
}

}  // namespace

// The exact name wins over other spellings. Without it, the first match in listing order is taken,
// and that order is not specified. The result may name a file that does not exist.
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

// Both ways of locking take caption first. With one fixed order, two runs cannot each hold one
// file while waiting for the other's.
ExchangeFileLocks ExchangeFileLocks::Acquire(const std::filesystem::path& folder,
                                             const std::vector<LockRange>& recordLocks) {
  auto caption =
      ExchangeFileLock::Acquire(FindExchangeFile(folder, ExchangeTables::kCaptionFile), kExchangePatience, recordLocks);
  auto detail =
      ExchangeFileLock::Acquire(FindExchangeFile(folder, ExchangeTables::kDetailFile), kExchangePatience, recordLocks);
  return {std::move(caption), std::move(detail)};
}

std::optional<ExchangeFileLocks> ExchangeFileLocks::AcquireAlone(const std::filesystem::path& folder,
                                                                 const std::vector<LockRange>& recordLocks) {
  auto caption = ExchangeFileLock::AcquireAlone(FindExchangeFile(folder, ExchangeTables::kCaptionFile), recordLocks);
  if (!caption) return std::nullopt;
  auto detail = ExchangeFileLock::AcquireAlone(FindExchangeFile(folder, ExchangeTables::kDetailFile), recordLocks);
  // Returning here destroys the caption lock just taken, so the caller gets both files or neither.
  if (!detail) return std::nullopt;
  return ExchangeFileLocks{std::move(*caption), std::move(*detail)};
}

// Every role other than "caption" means detail; an unknown role is not reported.
ExchangeFileLock& ExchangeFileLocks::ForRole(std::string_view role) { return role == "caption" ? caption : detail; }

void FollowRename(ExchangeFileLock& held) {
  // The new lock is acquired in full before it replaces the old one, so `held` is unchanged when
  // Acquire throws. The record lock ranges carry over to the new file.
  if (!held.StillAtPath()) held = ExchangeFileLock::Acquire(held.Path(), kExchangePatience, held.RecordLocks());
}

// The copies are taken from the members, since the parameters have been moved from by then. This
// relies on caption_ and detail_ being declared before captionRead_ and detailRead_.
ExchangeTables::ExchangeTables(std::filesystem::path folder, CaptionTable caption, DetailTable detail,
                               ExchangeFileLocks locks)
    : folder_(std::move(folder)),
      caption_(std::move(caption)),
      detail_(std::move(detail)),
      captionRead_(CopyOfFileBytes(caption_.Path(), caption_.Table().Image())),
      detailRead_(CopyOfFileBytes(detail_.Path(), detail_.Table().Image())),
      locks_(std::move(locks)) {}

ExchangeTables ExchangeTables::Open(const std::filesystem::path& folder) {
  return Read(folder, ExchangeFileLocks::Acquire(folder));
}

ExchangeTables ExchangeTables::Read(const std::filesystem::path& folder, ExchangeFileLocks locks) {
  // Both tables are read before the locks are moved into the result. When either is refused,
  // `locks` goes out of scope with the exception.
  DbfTable caption = ReadTable(locks.caption);
  DbfTable detail = ReadTable(locks.detail);
  return ExchangeTables(folder, CaptionTable(std::move(caption)), DetailTable(std::move(detail)), std::move(locks));
}

std::size_t ExchangeTables::LiveRowCount() const { return caption_.LiveRowCount() + detail_.LiveRowCount(); }

void ExchangeTables::Save() {
  for (const JournalFile& file : Changes()) WriteChanges(Locks().ForRole(file.role), file);
  // The baseline moves only after both files are written, so a later Changes() reports only what
  // was changed after this point.
  captionRead_ = caption_.Table().Image();
  detailRead_ = detail_.Table().Image();
}

// The view points into a member string, so it must not be used after Save() replaces that string
// or after the tables are gone.
std::string_view ExchangeTables::ReadImage(std::string_view role) const {
  return role == "caption" ? captionRead_ : detailRead_;
}

CaptionTable ExchangeTables::CaptionAsRead() const {
  return CaptionTable(DbfTable::FromBytes(caption_.Path(), captionRead_));
}

DetailTable ExchangeTables::DetailRowsAsRead(const std::vector<std::size_t>& rows) const {
  const DbfTable& table = detail_.Table();
  const DbfHeaderFacts layout = table.Layout();
  const std::size_t recordLength = table.RecordLength();
  std::string image(detailRead_.substr(0, table.HeaderLength()));
  // The header still counts all rows of the file, so its count is replaced by the number of rows
  // picked to make the small image consistent.
  image.replace(kDbfRowCountAt, kDbfRowCountSize, DbfRowCountBytes(static_cast<std::uint32_t>(rows.size())));
  image.reserve(image.size() + rows.size() * recordLength);
  // Rows are appended in the order asked for: with rows {7, 2}, row 0 of the result is the file's
  // row 7 and row 1 its row 2.
  for (const std::size_t row : rows)
    image.append(detailRead_, static_cast<std::size_t>(DbfRowOffset(layout, row)), recordLength);
  return DetailTable(DbfTable::FromBytes(detail_.Path(), image));
}

void ExchangeTables::HoldBackLines(const std::vector<std::size_t>& rows) {
  for (const std::size_t row : rows) {
    detail_.Delete(row);
    heldBack_.push_back(row);
  }
  // Changes() looks rows up by binary search, so the list must be sorted again after each call
  // that adds to it.
  std::sort(heldBack_.begin(), heldBack_.end());
}

std::vector<JournalFile> ExchangeTables::Changes() const {
  JournalFile detail = ChangesOf("detail", detail_.Table(), detailRead_);
  // Holding a line back marks it deleted in memory, which the comparison sees as a change. Without
  // this filter the mark would reach the file.
  std::erase_if(detail.changes, [this](const RowChange& change) {
    return std::binary_search(heldBack_.begin(), heldBack_.end(), std::size_t{change.row});
  });
  return {ChangesOf("caption", caption_.Table(), captionRead_), std::move(detail)};
}

ExchangeFileLocks& ExchangeTables::Locks() {
  if (!locks_) throw Failure(std::string("the exchange files are no longer locked"));
  return *locks_;
}

void ExchangeTables::CheckUnchanged() {
  // The folder lock is checked before either file is touched; tables opened without one skip this
  // step.
  if (folderLock_) folderLock_->CheckStillHeld();
  const std::array<std::pair<const char*, const std::string*>, 2> files = {
      {{"caption", &captionRead_}, {"detail", &detailRead_}}};
  for (const auto& [role, read] : files) {
    ExchangeFileLock& lock = Locks().ForRole(role);
    // Must come before the comparison: otherwise a file renamed away would be compared, and would
    // pass, while another one stands at the path. The lock taken here stays in locks_ for the
    // writing that follows.
    FollowRename(lock);
    if (!StillHoldsRowsRead(lock, *read))
      throw Failure(Message::Of(kChangedBefore, ExchangeFileName(lock.Path())), FailureKind::kBusy);
  }
}

std::shared_ptr<const OpenedFolder> ExchangeTables::OpenFolder() const {
  // Without a folder lock each call opens the folder anew.
  return folderLock_ ? folderLock_->Folder() : OpenedFolder::Open(folder_);
}

void ExchangeTables::Release() {
  // The file locks go first, so the folder lock covers them to the end. Afterwards Locks() and
  // CheckUnchanged() throw.
  locks_.reset();
  folderLock_.reset();
}

}  // namespace paytrans
