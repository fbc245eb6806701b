#include "exchange/in_place_changes.h"

#include <algorithm>
#include <unordered_set>

#include "base/failure.h"
#include "dbf/dbf_header.h"
#include "files/file_system.h"

namespace paytrans {

namespace {

constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");
constexpr const char* kNotWritten = PAYTRANS_TEXT("%1 could not be written: %2");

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
      rows_.resize(Files().ReadAt(file_, DbfRowOffset(layout_, row), rows_.data(), rows_.size()));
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
    rows.resize(Files().ReadAt(out, DbfRowOffset(layout, first), rows.data(), rows.size()));
    bool marked = false;
    for (std::size_t at = 0; at < rows.size(); at += layout.recordLength) {
      marked = marked || rows[at] != kDbfDeletedRow;
      rows[at] = kDbfDeletedRow;
    }
    if (marked) Files().WriteAt(out, DbfRowOffset(layout, first), rows);
  }
}

// Whether `bytes`, row `row` of a file now, is a copy the compaction `file`
// left behind its kept rows: whole, and as the journal records it but for
// the first byte (marked deleted, or an end mark over the mark).
bool IsStaleCopy(const JournalFile& file, const DbfHeaderFacts& layout, std::uint32_t row, std::string_view bytes) {
  if (row < file.keepRows || row - file.keepRows >= file.staleRows.size()) return false;
  if (bytes.size() != layout.recordLength) return false;
  if (bytes.front() != kDbfDeletedRow && bytes.front() != kDbfEndOfFile) return false;
  return StaleRowHash(bytes) == file.staleRows[row - file.keepRows];
}

}  // namespace

ChangesNow ReadChangesNow(const ExchangeFileLock& lock, const JournalFile& file, bool rowsMoved) {
  ChangesNow now;
  try {
    std::string header(file.header.size(), '\0');
    header.resize(Files().ReadAt(lock.File(), 0, header.data(), header.size()));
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

void WriteChangesBack(ExchangeFileLock& lock, const JournalFile& file) {
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
  FileHandle& out = lock.File();
  try {
    RowPieces rows(out, layout);
    bool written = false;
    for (const RowChange& change : file.changes) {
      if (rows.At(change.row) == change.asRead) continue;
      Files().WriteAt(out, DbfRowOffset(layout, change.row), change.asRead);
      written = true;
    }
    if (!written) return;
    Files().WriteAt(out, kDbfUpdateDateAt, std::string_view(file.header).substr(kDbfUpdateDateAt, 3));
    Files().Flush(out);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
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
      if (!run.empty()) Files().WriteAt(out, DbfRowOffset(layout, runStart), run);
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
    Files().WriteAt(out, kDbfUpdateDateAt, DbfUpdateDateToday());
    Files().Flush(out);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
}

bool CutAfterLiveRows(ExchangeFileLock& lock, const JournalFile& file) {
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
  FileHandle& out = lock.File();
  try {
    std::string header(file.header.size(), '\0');
    header.resize(Files().ReadAt(out, 0, header.data(), header.size()));
    const std::uint32_t count = ReadDbfHeader(header).rowCount;
    const std::uint64_t length = out.Size();
    // The counted rows after the kept ones are the compaction's copies or a
    // producer's appended since (after the count it read, or after the count
    // it lowered): the file keeps every row up to the last of the producer's.
    RowPieces rows(out, layout);
    std::uint32_t keep = file.keepRows;
    for (std::uint32_t row = file.keepRows; row < count; ++row)
      if (!IsStaleCopy(file, layout, row, rows.At(row))) keep = row + 1;
    // After the count, only the compaction's own copies may go, and the end
    // mark; anything else is another program's, and the file keeps it all.
    std::uint32_t row = count;
    while (DbfRowOffset(layout, row) + layout.recordLength <= length) {
      if (!IsStaleCopy(file, layout, row, rows.At(row))) return false;
      ++row;
    }
    if (length > DbfRowOffset(layout, row) + 1) return false;
    if (length == DbfRowOffset(layout, row) + 1) {
      char mark = 0;
      Files().ReadAt(out, length - 1, &mark, 1);
      if (mark != kDbfEndOfFile) return false;
    }
    const std::uint64_t end = DbfRowOffset(layout, keep);
    if (length < end) return false;  // a counted row not whole yet: a producer's
    // Each step durable before the next, so that no crash leaves a count
    // over bytes that are not rows, nor an end mark where a count on disk
    // still sees a row: the count, the cut, then the end mark.
    if (keep < count) {
      // A program that asked to open a file held alone meanwhile may have
      // read the count: it stays, over rows marked deleted.
      if (!lock.StillAlone()) return false;
      Files().WriteAt(out, kDbfUpdateDateAt, DbfUpdateDateToday());
      Files().WriteAt(out, kDbfRowCountAt, DbfRowCountBytes(keep));
      Files().Flush(out);
    }
    char mark = 0;
    if (length > end) Files().ReadAt(out, end, &mark, 1);
    const bool ended = length == end + 1 && mark == kDbfEndOfFile;
    if (!ended && length > end) {
      Files().Truncate(out, end);
      Files().Flush(out);
    }
    if (!ended) {
      Files().WriteAt(out, end, std::string(1, kDbfEndOfFile));
      Files().Flush(out);
    }
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
  return true;
}

}  // namespace paytrans
