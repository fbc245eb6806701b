#include "exchange/in_place_changes.h"

#include <algorithm>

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

}  // namespace

ChangesNow ReadChangesNow(const ExchangeFileLock& lock, const JournalFile& file) {
  ChangesNow now;
  try {
    std::string header(file.header.size(), '\0');
    header.resize(lock.File().ReadAt(0, header.data(), header.size()));
    now.layoutKept = KeepsLayout(header, file.header);
    if (file.keepRows != JournalFile::kAllRows) {
      // A compaction: no row may have come since it read the file, and the
      // new count may already be written.
      const std::uint32_t count = header.size() >= kDbfHeaderSize ? ReadDbfHeader(header).rowCount : 0;
      now.layoutKept = (now.layoutKept && count == ReadDbfHeader(file.header).rowCount) ||
                       (count == file.keepRows && KeepsLayout(header, WithCount(file)));
    }
    if (!now.layoutKept || file.changes.empty()) {
      now.allWritten = now.layoutKept;
      return now;
    }
    const DbfHeaderFacts layout = ReadDbfHeader(file.header);
    // The rows are read a piece at a time: the piece that holds the row to
    // judge, from that row on.
    const std::size_t piece =
        std::max<std::size_t>(1, (std::size_t{1} << 20) / std::max<std::size_t>(1, layout.recordLength));
    std::string rows;
    std::uint64_t first = 0;
    std::uint64_t end = 0;  // the rows in `rows`: first to end
    now.allWritten = true;
    for (const RowChange& change : file.changes) {
      if (change.row < first || change.row >= end) {
        first = change.row;
        end = first + piece;
        rows.resize(piece * layout.recordLength);
        rows.resize(lock.File().ReadAt(RowAt(layout, change.row), rows.data(), rows.size()));
      }
      const std::size_t at = static_cast<std::size_t>(change.row - first) * layout.recordLength;
      const std::string_view bytes = at < rows.size() ? std::string_view(rows).substr(at, layout.recordLength) : "";
      const RowNow judged = JudgeRow(bytes, change);
      if (judged == RowNow::kChanged) {
        now.changedRow = change.row;
        return now;
      }
      now.allWritten = now.allWritten && judged == RowNow::kAsWritten;
    }
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotRead, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
  return now;
}

void WriteChanges(ExchangeFileLock& lock, const JournalFile& file) {
  if (file.changes.empty() && file.keepRows == JournalFile::kAllRows) return;
  const DbfHeaderFacts layout = ReadDbfHeader(file.header);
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
    if (file.keepRows != JournalFile::kAllRows) {
      // The rows first, then the count, then the end: a file cut short
      // before the count is written still counts whole rows.
      out.WriteAt(kDbfRowCountAt, DbfRowCountBytes(file.keepRows));
      out.WriteAt(RowAt(layout, file.keepRows), std::string(1, kDbfEndOfFile));
      out.Truncate(RowAt(layout, file.keepRows) + 1);
    }
    out.WriteAt(kDbfUpdateDateAt, DbfUpdateDateToday());
    out.Flush();
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotWritten, ExchangeFileName(lock.Path()), SystemMessage(error.code())));
  }
}

}  // namespace paytrans
