#include "exchange/run_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/crash_point.h"
#include "base/failure.h"
#include "dbf/file_image.h"

namespace paytrans {

namespace {

void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Renames `from` over `to` and makes the rename survive a power cut.
void MoveDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0)
    throw Failure(to.filename().string() + " could not be replaced in " + to.parent_path().string() + ": " +
                  std::strerror(errno));
  FlushFolder(to.parent_path());
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The journal: one "<key> <value>" per line.
std::optional<RunJournal::Marker> ParseMarker(const std::string& text) {
  std::istringstream lines(text);
  std::string key, table, id;
  while (lines >> key) {
    if (key == "marker" && lines >> table >> id) {
      if (table == "-") return std::nullopt;
      RunJournal::Marker marker{table, 0};
      std::from_chars(id.data(), id.data() + id.size(), marker.id);
      return marker;
    }
  }
  throw Failure("The journal of an interrupted run cannot be read: " + text);
}

}  // namespace

RunJournal::RunJournal(std::filesystem::path exchangeFolder)
    : folder_(std::move(exchangeFolder)), workFolder_(folder_ / ".paytrans"), journalFile_(workFolder_ / "journal") {}

bool RunJournal::Pending() const {
  std::error_code error;
  return std::filesystem::exists(journalFile_, error);
}

std::filesystem::path RunJournal::StagedFile(const std::filesystem::path& exchangeFile) const {
  return workFolder_ / exchangeFile.filename();
}

void RunJournal::Stage(const ExchangeTables& finished, const std::optional<Marker>& marker) {
  try {
    std::filesystem::create_directories(workFolder_);
    for (const DbfTable* table : {&finished.Caption().Table(), &finished.Detail()}) {
      const auto staged = StagedFile(table->Path());
      table->SavePackedAs(staged);
      std::filesystem::permissions(staged, std::filesystem::status(table->Path()).permissions());
    }
    std::ostringstream journal;
    journal << "caption " << finished.Caption().Table().Path().filename().string() << "\n"
            << "detail " << finished.Detail().Path().filename().string() << "\n";
    if (marker) {
      char id[64];
      const auto end = std::to_chars(id, id + sizeof id, marker->id).ptr;
      journal << "marker " << marker->table << " " << std::string(id, end) << "\n";
    } else {
      journal << "marker - -\n";
    }
    const std::string text = journal.str();
    ReplaceFile(journalFile_, {text});
  } catch (...) {
    Discard();
    throw;
  }
  CrashPoint(CrashAt::kStaged);
}

void RunJournal::Complete() {
  std::istringstream lines(ReadText(journalFile_));
  std::string key, name;
  while (lines >> key >> name) {
    if (key != "caption" && key != "detail") continue;
    const auto staged = workFolder_ / name;
    std::error_code error;
    // A staged file already gone was moved into place before an interruption.
    if (!std::filesystem::exists(staged, error)) continue;
    MoveDurably(staged, folder_ / name);
    CrashPoint(CrashAt::kReplaced);
  }
  Discard();
}

void RunJournal::Discard() {
  std::error_code error;
  std::filesystem::remove(journalFile_, error);
  FlushFolder(workFolder_);
  std::filesystem::remove_all(workFolder_, error);
}

void RunJournal::Recover(const std::function<bool(const Marker&)>& committed) {
  if (!Pending()) {
    // Staged files without a journal belong to a run that never reached its
    // commit.
    std::error_code error;
    if (std::filesystem::exists(workFolder_, error)) Discard();
    return;
  }
  const auto marker = ParseMarker(ReadText(journalFile_));
  if (!marker || committed(*marker))
    Complete();
  else
    Discard();
}

}  // namespace paytrans
