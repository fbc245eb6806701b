#include "exchange/run_journal.h"

#include <charconv>
#include <chrono>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/crash_point.h"
#include "base/failure.h"
#include "dbf/file_image.h"
#include "exchange/exchange_file_lock.h"
#include "platform/durable_replacement.h"
#include "platform/file_handle.h"

namespace paytrans {

namespace {

constexpr const char* kNotFlushed = PAYTRANS_TEXT("The folder %1 could not be flushed to disk: %2");
constexpr const char* kNotExamined = PAYTRANS_TEXT("%1 could not be examined: %2");
constexpr const char* kNotRemoved = PAYTRANS_TEXT("%1 could not be removed: %2");
constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");
constexpr const char* kNotSaved = PAYTRANS_TEXT("%1 could not be saved: %2");
constexpr const char* kInFolder = PAYTRANS_TEXT("%1 in %2");
constexpr const char* kKeptWhere = PAYTRANS_TEXT("The run's finished exchange files and its journal are kept in %1.");
constexpr const char* kThenKeptWhere = PAYTRANS_TEXT("%1 %2");
constexpr const char* kHalfAppendedBefore = PAYTRANS_TEXT(
    "%1 is still being written by another program (a row is half appended). Nothing was imported; wait until that "
    "program has finished, then start paytrans again.");
constexpr const char* kChangedBefore = PAYTRANS_TEXT(
    "%1 was changed by another program while paytrans was importing: rows paytrans had read were changed or removed. "
    "Nothing was imported; start paytrans again.");
constexpr const char* kJournalUnreadable =
    PAYTRANS_TEXT("The journal of an interrupted run, %1, cannot be read: %2. Nothing was changed. %3");
constexpr const char* kEndsEarly = PAYTRANS_TEXT("it ends early");
constexpr const char* kNotAJournal = PAYTRANS_TEXT("it is not a journal of this paytrans");
constexpr const char* kNotUnderstood = PAYTRANS_TEXT("line '%1' is not understood");
constexpr const char* kBadEnd = PAYTRANS_TEXT("it does not end as a journal ends");
constexpr const char* kDamaged = PAYTRANS_TEXT("%1 is damaged.");
constexpr const char* kHalfAppendedAfter = PAYTRANS_TEXT(
    "%1 is still being written by another program (a row is half appended), so the documents the run added to the "
    "database could not be removed from it yet. Wait until that program has finished, then start paytrans again; it "
    "finishes the run first.");
constexpr const char* kChangedAfter = PAYTRANS_TEXT(
    "%1 was changed by another program after the run's documents were added to the database: rows paytrans had read "
    "were changed or removed, so paytrans cannot remove the imported documents from it without undoing those "
    "changes, and left the file as that program wrote it. Remove the documents the run imported from it by hand (the "
    "finished file shows what should remain), then delete %2 and start paytrans again.");
constexpr const char* kCannotTell = PAYTRANS_TEXT(
    "paytrans cannot tell whether the run interrupted in %1 added its documents to the database: the row with ID %2 "
    "in %3, the run's first document, was written or changed since by another transaction. Nothing was changed. %4 "
    "If the run's documents are not in the database, delete %5 and start paytrans again; if they are, put the "
    "finished files from there in place of the exchange files, then delete it.");

constexpr const char* kJournalHeading = "paytrans run journal 2";
// The one table a marker may name: the journal's text goes into a query.
constexpr const char* kMarkerTable = "FACIALFINCAPTION";

// Makes the renames and removals in `folder` survive a power cut.
void FlushFolderOrThrow(const std::filesystem::path& folder) {
  try {
    FlushFolder(folder);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotFlushed, folder.string(), SystemMessage(error.code())));
  }
}

// Whether `path` exists; throws Failure when that cannot be told.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  if (error) throw Failure(Message::Of(kNotExamined, path.string(), error.message()));
  return exists;
}

void Remove(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) throw Failure(Message::Of(kNotRemoved, path.string(), error.message()));
}

std::size_t Little(std::string_view bytes, std::size_t at, std::size_t length) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < length; ++i)
    value |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

std::string WithCount(std::string_view header, std::size_t count) {
  std::string changed(header);
  for (std::size_t i = 0; i < 4; ++i) changed[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  return changed;
}

// A file judged against what the run read of it and against the run's
// finished table.
struct ReadFile {
  FileChange sinceRead;
  FileChange sinceFinished;
};

bool Settled(const FileChange& change) { return change.kind != FileChange::Kind::kUnsettled; }

// Reads `file` until no row is half appended to it, for up to the patience.
ReadFile ReadSettled(const std::filesystem::path& file, const FileFingerprint& read,
                     const std::optional<FileFingerprint>& finished) {
  const auto giveUp = std::chrono::steady_clock::now() + kExchangePatience;
  for (;;) {
    ReadFile current;
    current.sinceRead = CompareFileWithRead(file, read);
    if (current.sinceRead.kind == FileChange::Kind::kRowsOnlyAppended) return current;
    if (finished) current.sinceFinished = CompareFileWithRead(file, *finished);
    if (current.sinceFinished.kind == FileChange::Kind::kRowsOnlyAppended ||
        (Settled(current.sinceRead) && Settled(current.sinceFinished)) || std::chrono::steady_clock::now() >= giveUp)
      return current;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

Message InFolder(const std::filesystem::path& folder, const std::string& name) {
  return Message::Of(kInFolder, name, folder.string());
}

template <typename Number>
bool ParseWhole(const std::string& text, Number& number) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A producer that does not lock may have appended to the replaced file
// between the last look and the rename, through a descriptor it still held.
// Those rows go after the finished file's, written in place as a producer
// appends; a producer's lock keeps them apart.
void KeepLateRows(const ExchangeFileLock& replaced, const std::filesystem::path& file, const FileFingerprint& read,
                  std::size_t taken) {
  const FileChange late = CompareOpenFileWithRead(replaced.File(), file, read);
  if (late.kind != FileChange::Kind::kRowsOnlyAppended || late.appendedCount <= taken) return;
  ExchangeFileLock lock = ExchangeFileLock::Acquire(file, kExchangePatience);
  try {
    char header[12];
    if (lock.File().ReadAt(0, header, sizeof header) != sizeof header)
      throw Failure(
          Message::Of(kNotRead, file.filename().string(), SystemMessage(std::make_error_code(std::errc::io_error))));
    const std::string_view fixed(header, sizeof header);
    const std::size_t count = Little(fixed, 4, 4);
    const std::string rows = late.appendedRows.substr(taken * read.recordLength) + "\x1A";
    const std::size_t newCount = count + late.appendedCount - taken;
    const std::string countBytes = WithCount(fixed, newCount).substr(4, 4);
    const std::uint64_t end = Little(fixed, 8, 2) + count * Little(fixed, 10, 2);
    FileHandle& written = lock.File();
    try {
      written.WriteAt(end, rows);
      written.WriteAt(4, countBytes);
      written.Flush();
    } catch (const std::system_error& error) {
      throw Failure(Message::Of(kNotSaved, file.filename().string(), SystemMessage(error.code())));
    }
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotRead, file.filename().string(), SystemMessage(error.code())));
  }
}

}  // namespace

RunJournal::RunJournal(std::filesystem::path exchangeFolder)
    : folder_(std::move(exchangeFolder)), workFolder_(folder_ / ".paytrans"), journalFile_(workFolder_ / "journal") {}

bool RunJournal::Pending() const { return Exists(journalFile_); }

Message RunJournal::KeptWhere() const { return Message::Of(kKeptWhere, workFolder_.string()); }

void RunJournal::Stage(const ExchangeTables& finished, const std::optional<Marker>& marker) {
  try {
    std::filesystem::create_directories(workFolder_);
    Contents contents;
    contents.files = {
        {"caption", finished.Caption().Table().Path().filename().string(), finished.CaptionRead()},
        {"detail", finished.Detail().Path().filename().string(), finished.DetailRead()},
    };
    contents.marker = marker;
    for (const DbfTable* table : {&finished.Caption().Table(), &finished.Detail()})
      table->SavePackedAs(workFolder_ / table->Path().filename());
    std::ostringstream journal;
    journal << kJournalHeading << "\n";
    for (const Entry& entry : contents.files)
      journal << "file " << entry.role << " " << entry.name << " " << FingerprintText(entry.read) << "\n";
    if (marker) {
      char id[64];
      const auto end = std::to_chars(id, id + sizeof id, marker->id).ptr;
      journal << "marker " << marker->table << " " << std::string(id, end) << " " << marker->transaction << "\n";
    } else {
      journal << "marker none\n";
    }
    journal << "end\n";
    const std::string text = journal.str();
    ReplaceFile(journalFile_, {text});
    staged_ = std::move(contents);
  } catch (...) {
    try {
      Discard();
    } catch (const Failure&) {
      // What made the staging fail is what the user must hear of; a later
      // start drops staged files that have no journal.
    }
    throw;
  }
  CrashPoint(CrashAt::kStaged);
}

void RunJournal::CheckExchangeFiles() const {
  for (const Entry& entry : staged_.files) {
    const ReadFile current = ReadSettled(folder_ / entry.name, entry.read, std::nullopt);
    if (current.sinceRead.kind == FileChange::Kind::kRowsOnlyAppended) continue;
    if (current.sinceRead.kind == FileChange::Kind::kUnsettled)
      throw Failure(Message::Of(kHalfAppendedBefore, InFolder(folder_, entry.name)));
    throw Failure(Message::Of(kChangedBefore, InFolder(folder_, entry.name)));
  }
}

RunJournal::Contents RunJournal::ReadJournal() const {
  const auto unreadable = [&](const Message& why) {
    return Failure(Message::Of(kJournalUnreadable, journalFile_.string(), why, KeptWhere()));
  };
  std::string text;
  try {
    const FileBytes bytes = ReadWholeFile(journalFile_);
    text.assign(bytes.data(), bytes.size());
  } catch (const Failure& failure) {
    throw unreadable(failure.Text());
  }
  std::istringstream lines(text);
  std::string line;
  const auto next = [&] {
    if (!std::getline(lines, line) || lines.eof()) throw unreadable(Message::Of(kEndsEarly));
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string word; words >> word;) split.push_back(word);
    return split;
  };
  if (!std::getline(lines, line) || line != kJournalHeading) throw unreadable(Message::Of(kNotAJournal));
  Contents contents;
  for (const char* role : {"caption", "detail"}) {
    const auto words = next();
    Entry entry;
    if (words.size() != 7 || words[0] != "file" || words[1] != role || !PlainName(words[2]) ||
        !ParseFingerprint(words[3] + " " + words[4] + " " + words[5] + " " + words[6], entry.read))
      throw unreadable(Message::Of(kNotUnderstood, line));
    entry.role = role;
    entry.name = words[2];
    contents.files.push_back(entry);
  }
  const auto marker = next();
  if (marker.size() == 2 && marker[0] == "marker" && marker[1] == "none") {
  } else if (marker.size() == 4 && marker[0] == "marker" && marker[1] == kMarkerTable) {
    Marker parsed{marker[1], 0, 0};
    if (!ParseWhole(marker[2], parsed.id) || !ParseWhole(marker[3], parsed.transaction))
      throw unreadable(Message::Of(kNotUnderstood, line));
    contents.marker = parsed;
  } else {
    throw unreadable(Message::Of(kNotUnderstood, line));
  }
  const auto end = next();
  if (end.size() != 1 || end[0] != "end" || lines.peek() != std::char_traits<char>::eof())
    throw unreadable(Message::Of(kBadEnd));
  return contents;
}

void RunJournal::CompleteFile(const Entry& entry) const {
  const auto staged = workFolder_ / entry.name;
  // A staged file already gone was put in place before an interruption.
  if (!Exists(staged)) return;
  const auto exchangeFile = folder_ / entry.name;
  const FileBytes finished = ReadWholeFile(staged);
  const std::string_view finishedBytes(finished.data(), finished.size());
  if (finished.size() < 32) throw Failure(Message::Of(kDamaged, staged.string()));
  const std::size_t headerLength = Little(finishedBytes, 8, 2), recordLength = Little(finishedBytes, 10, 2);
  const std::size_t finishedRows = Little(finishedBytes, 4, 4);
  if (headerLength < 32 || recordLength == 0 || finished.size() < headerLength + finishedRows * recordLength)
    throw Failure(Message::Of(kDamaged, staged.string()));
  const FileFingerprint finishedPrint = FingerprintOf(finishedBytes, headerLength, recordLength, finishedRows);

  const ExchangeFileLock lock = ExchangeFileLock::Acquire(exchangeFile, kExchangePatience);
  const ReadFile current = ReadSettled(exchangeFile, entry.read, finishedPrint);
  const FileChange& sinceRead = current.sinceRead;
  if (sinceRead.kind == FileChange::Kind::kRowsOnlyAppended) {
    CrashPoint(CrashAt::kReplacing);
    if (sinceRead.appendedCount == 0) {
      ReplaceFile(exchangeFile, {finishedBytes});
    } else {
      // The other program's rows follow the run's, as they are.
      const std::size_t rowsEnd = headerLength + finishedRows * recordLength;
      const std::string header =
          WithCount(finishedBytes.substr(0, headerLength), finishedRows + sinceRead.appendedCount);
      ReplaceFile(exchangeFile, {header, finishedBytes.substr(headerLength, rowsEnd - headerLength),
                                 sinceRead.appendedRows, sinceRead.tail});
    }
    KeepLateRows(lock, exchangeFile, entry.read, sinceRead.appendedCount);
    CrashPoint(CrashAt::kReplaced);
  } else if (current.sinceFinished.kind != FileChange::Kind::kRowsOnlyAppended) {
    // Neither what the run read nor what it finished: another program changed rows.
    if (sinceRead.kind == FileChange::Kind::kUnsettled)
      throw Failure(Message::Of(kHalfAppendedAfter, InFolder(folder_, entry.name)));
    throw Failure(Message::Of(kChangedAfter, InFolder(folder_, entry.name), workFolder_.string()));
  }
  Remove(staged);
  FlushFolderOrThrow(workFolder_);
}

void RunJournal::Complete() {
  const Contents contents = ReadJournal();
  for (const Entry& entry : contents.files) {
    try {
      CompleteFile(entry);
    } catch (const Failure& failure) {
      throw Failure(Message::Of(kThenKeptWhere, failure.Text(), KeptWhere()));
    }
  }
  Discard();
}

void RunJournal::Discard() {
  if (!Exists(workFolder_)) return;
  // The journal goes first: staged files without it are the leftovers of a
  // run that never committed, whatever else remains.
  Remove(journalFile_);
  FlushFolderOrThrow(workFolder_);
  std::error_code error;
  std::filesystem::remove_all(workFolder_, error);
  if (error) throw Failure(Message::Of(kNotRemoved, workFolder_.string(), error.message()));
  FlushFolderOrThrow(folder_);
}

void RunJournal::Recover(const std::function<MarkerRow(const Marker&)>& find) {
  if (!Pending()) {
    // Staged files without a journal belong to a run that never reached its
    // commit.
    Discard();
    return;
  }
  const Contents contents = ReadJournal();
  if (!contents.marker) return Complete();
  switch (find(*contents.marker)) {
    case MarkerRow::kWrittenByTheRun:
      return Complete();
    case MarkerRow::kMissing:
      return Discard();
    case MarkerRow::kWrittenByAnother:
      break;
  }
  char id[64];
  const auto end = std::to_chars(id, id + sizeof id, contents.marker->id).ptr;
  throw Failure(Message::Of(kCannotTell, folder_.string(), std::string(id, end), contents.marker->table, KeptWhere(),
                            workFolder_.string()));
}

}  // namespace paytrans
