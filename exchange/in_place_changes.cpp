#include "exchange/in_place_changes.h"

#include <algorithm>
#include <unordered_set>

#include "base/failure.h"
#include "dbf/dbf_header.h"

namespace paytrans {

namespace {

constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");
constexpr const char* kNotWritten = PAYTRANS_TEXT("%1 could not be written: %2");

std::uint64_t RowAt(const DbfHeaderFacts& layout, std::uint32_t row) {
  return layout.headerLength + std::uint64_t{row} * layout.recordLength;
}

// The header read with the row count a compaction leaves.
std::string WithCount(const JournalFile& file) {
  std::string header = file.header;
  header.replace(kDbfRowCountAt, kDbfRowCountSize, DbfRowCountBytes(file.keepRows));
  return header;
}

// How many rows of `layout` make about a megabyte: what is read at a time.
std::uint32_t RowsInAPiece(const DbfHeaderFacts& layout) {
  return static_cast<std::uint32_t>(
      std::max<std::size_t>(1, (std::size_t{1} << 20) / std::max<std::size_t>(1, layout.recordLength)));
}

// The rows of a file as it holds them now, read a piece at a time: the
// piece that holds the row asked for, from that row on.
class RowPieces {
 public:
  RowPieces(const FileHandle& file, const DbfHeaderFacts& layout)
      : file_(file), layout_(layout), piece_(RowsInAPiece(layout)) {}

  // The row's bytes; shorter, or empty, where the file ends.
  std::string_view At(std::uint32_t row) {
    if (row < first_ || row >= end_) {
      first_ = row;
      end_ = std::uint64_t{row} + piece_;
      rows_.resize(std::size_t{piece_} * layout_.recordLength);
      rows_.resize(file_.ReadAt(RowAt(layout_, row), rows_.data(), rows_.size()));
    }
    const std::size_t at = static_cast<std::size_t>(row - first_) * layout_.recordLength;
    return at < rows_.size() ? std::string_view(rows_).substr(at, layout_.recordLength) : std::string_view();
  }

 private:
  const FileHandle& file_;
  DbfHeaderFacts layout_;
  std::uint32_t piece_;
  std::string rows_;
  std::uint64_t first_ = 0;
  std::uint64_t end_ = 0;  // the rows in rows_: first_ to end_
};

// A compaction's rows from those it keeps up to the count it read: each is
// a row it moves up (still as read) or one marked deleted, by the producer
// or by the compaction. The first that is neither, which another program
// wrote.
std::optional<std::uint32_t> FirstNeitherMovedNorDeleted(RowPieces& rows, const JournalFile& file) {
  std::unordered_set<std::string_view> moved;
  for (const RowChange& change : file.changes) moved.insert(change.asWritten);
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
  for (std::uint32_t row = file.keepRows; row < layout.rowCount; ++row) {
    const std::string_view bytes = rows.At(row);
    if (bytes.size() == layout.recordLength && (bytes.front() == kDbfDeletedRow || moved.contains(bytes))) continue;
    return row;
  }
  return std::nullopt;
}

// Marks deleted the rows a compaction leaves behind its kept rows, up to the
// count it read: after the moves they hold copies of rows moved up.
void MarkLeftRowsDeleted(FileHandle& out, const JournalFile& file, const DbfHeaderFacts& layout) {
  const std::uint32_t piece = RowsInAPiece(layout);
  std::string rows;
  for (std::uint32_t first = file.keepRows; first < layout.rowCount;
       first += std::min(piece, layout.rowCount - first)) {
    rows.resize(std::size_t{std::min(piece, layout.rowCount - first)} * layout.recordLength);
    rows.resize(out.ReadAt(RowAt(layout, first), rows.data(), rows.size()));
    bool marked = false;
    for (std::size_t at = 0; at < rows.size(); at += layout.recordLength) {
      marked = marked || rows[at] != kDbfDeletedRow;
      rows[at] = kDbfDeletedRow;
    }
    if (marked) out.WriteAt(RowAt(layout, first), rows);
  }
}

}  // namespace

ChangesNow ReadChangesNow(const ExchangeFileLock& lock, const JournalFile& file, bool rowsMoved) {
  ChangesNow now;
  try {
    std::string header(file.header.size(), '\0');
    header.resize(lock.File().ReadAt(0, header.data(), header.size()));
    // A producer may have appended since; once a compaction's rows are
    // moved, the count may be the one it lowered.
    now.layoutKept = KeepsLayout(header, rowsMoved && file.Compacts() ? WithCount(file) : file.header);
    if (!now.layoutKept) return now;
    RowPieces rows(lock.File(), ReadDbfHeader(file.header));
    for (const RowChange& change : file.changes) {
      if (JudgeRow(rows.At(change.row), change) == RowNow::kChanged) {
        now.changedRow = change.row;
        return now;
      }
    }
    if (file.Compacts() && !rowsMoved) now.changedRow = FirstNeitherMovedNorDeleted(rows, file);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotRead, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
  return now;
}

void WriteChanges(ExchangeFileLock& lock, const JournalFile& file) {
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
  const bool leavesRows = file.Compacts() && file.keepRows < layout.rowCount;
  if (file.changes.empty() && !leavesRows) return;
  FileHandle& out = lock.File();
  try {
    // Rows that follow each other in the file and in memory go in one write.
    std::string_view run;
    std::uint32_t runStart = 0;
    const auto flush = [&] {
      if (!run.empty()) out.WriteAt(RowAt(layout, runStart), run);
      run = {};
    };
    for (const RowChange& change : file.changes) {
      const bool follows = !run.empty() && change.row == runStart + run.size() / layout.recordLength &&
                           change.asWritten.data() == run.data() + run.size();
      if (follows) {
        run = std::string_view(run.data(), run.size() + change.asWritten.size());
        continue;
      }
      flush();
      runStart = change.row;
      run = change.asWritten;
    }
    flush();
    if (leavesRows) MarkLeftRowsDeleted(out, file, layout);
    out.WriteAt(kDbfUpdateDateAt, DbfUpdateDateToday());
    out.Flush();
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
}

void CutAfterLiveRows(ExchangeFileLock& lock, const JournalFile& file) {
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
  FileHandle& out = lock.File();
  try {
    std::string header(file.header.size(), '\0');
    header.resize(out.ReadAt(0, header.data(), header.size()));
    const std::uint32_t count = ReadDbfHeader(header).rowCount;
    // Rows after the kept ones are the compaction's, marked deleted, or a
    // producer's appended since (after the count it read, or after the count
    // it lowered); a row cut short counts as live.
    RowPieces rows(out, layout);
    std::uint32_t keep = file.keepRows;
    for (std::uint32_t row = file.keepRows; row < count; ++row) {
      const std::string_view bytes = rows.At(row);
      if (bytes.size() < layout.recordLength || bytes.front() != kDbfDeletedRow) keep = row + 1;
    }
    if (keep == count && keep >= layout.rowCount) return;  // nothing of the compaction's after the count
    // The count first, then the end: a file cut short before the count is
    // written still counts whole rows.
    if (keep < count) out.WriteAt(kDbfRowCountAt, DbfRowCountBytes(keep));
    out.WriteAt(RowAt(layout, keep), std::string(1, kDbfEndOfFile));
    out.Truncate(RowAt(layout, keep) + 1);
    out.WriteAt(kDbfUpdateDateAt, DbfUpdateDateToday());
    out.Flush();
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
}

}  // namespace paytrans
