#include "run_record/run_log.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "base/failure.h"
#include "platform/file_handle.h"
#include "platform/local_time.h"
#include "platform/user_names.h"
#include "platform/utf8_path.h"
#include "run_record/exit_status.h"
#include "run_record/json_text.h"
#include "run_record/run_report.h"

namespace paytrans {

namespace {

constexpr const char* kLogNotWritten = PAYTRANS_TEXT("The run log %1 could not be written: %2");

std::string Count(const char* name, std::size_t value) {
  return std::string(",\"") + name + "\":" + std::to_string(value);
}

// `log` opened for appending in binary; nullptr with errno set when it
// cannot be. Windows opens it by its UTF-16 name, so a Cyrillic user
// folder is no obstacle.
// The log holds every run's exchange folder and errors, which name the
// documents' rows: a new log is the user's alone (POSIX 0600; on Windows the
// user's own local application data folder lets no one else in).
std::FILE* OpenForAppending(const std::filesystem::path& log) {
#ifdef _WIN32
  return ::_wfopen(log.c_str(), L"ab");
#else
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "ab");
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

}  // namespace

std::string LogTime(std::time_t moment) {
  const std::tm local = LocalTime(moment);
  char text[64];
  std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  // The offset as a number of its own making: Windows' C library gives %z as
  // the zone's name.
  const int offset = UtcOffsetMinutes(moment);
  const int minutes = offset < 0 ? -offset : offset;
  length += static_cast<std::size_t>(std::snprintf(text + length, sizeof text - length, "%c%02d%02d",
                                                   offset < 0 ? '-' : '+', minutes / 60, minutes % 60));
  return std::string(text, length);
}

std::string LogTimeNow() { return LogTime(std::time(nullptr)); }

std::string CurrentUser() { return CurrentUserName(); }

std::string CurrentHost() { return CurrentHostName(); }

std::string TargetName(const Settings& settings) { return settings.server + " (user " + settings.user + ")"; }

std::optional<std::filesystem::path> RunLogPath(const EnvironmentLookup& environment) {
  const std::filesystem::path tail = std::filesystem::path("paytrans") / "runs.log";
#ifdef _WIN32
  if (auto local = environment("LOCALAPPDATA"); local && !local->empty()) return PathFromUtf8(*local) / tail;
#endif
  if (auto state = environment("XDG_STATE_HOME"); state && !state->empty()) return PathFromUtf8(*state) / tail;
  if (auto home = environment("HOME"); home && !home->empty()) return PathFromUtf8(*home) / ".local" / "state" / tail;
  return std::nullopt;
}

std::string RunRecordLine(const RunRecord& record) {
  const RunOutcome& outcome = record.outcome;
  std::string line = "{\"start\":" + JsonString(record.start) + ",\"end\":" + JsonString(record.end) +
                     ",\"user\":" + JsonString(record.user) + ",\"host\":" + JsonString(record.host) +
                     ",\"exchange_folder\":" + JsonString(record.exchangeFolder) +
                     ",\"target\":" + JsonString(record.target) + ",\"outcome\":" + JsonString(RunOutcomeName(outcome));
  if (const auto& s = outcome.summary) {
    const bool imported = DocumentsImported(outcome);
    line += Count("imported_documents", imported ? s->importedDocuments : 0);
    line += Count("imported_lines", imported ? s->importedLines : 0);
    line += Count("rejected_documents", s->rejectedDocuments);
    line += Count("orphan_lines_removed", imported ? s->orphanLinesRemoved : 0);
    line += Count("lines_held_back", s->linesHeldBack);
    line += Count("recalled_rows_deleted", imported ? s->recalledRowsDeleted : 0);
    if (imported && !s->leftLines.empty()) {
      line += ",\"left_lines\":[";
      for (std::size_t i = 0; i < s->leftLines.size(); ++i) line += (i ? "," : "") + LeftLineJson(s->leftLines[i]);
      line += "]";
    }
  }
  line += ",\"error\":" + JsonString(outcome.failure.value_or(""));
  if (outcome.failure) {
    line += ",\"failure_kind\":" + JsonString(FailureKindName(outcome.failureKind));
    line += Count("exit_code", static_cast<std::size_t>(ExitCodeOf(outcome.failureKind)));
  }
  return line + "}\n";
}

void AppendRunRecord(const std::filesystem::path& log, const RunRecord& record) {
  const auto fail = [&log](const std::string& why) { throw Failure(Message::Of(kLogNotWritten, log, why)); };
  std::error_code error;
  std::filesystem::create_directories(log.parent_path(), error);
  if (error) fail(SystemMessage(error));
  const auto size = std::filesystem::file_size(log, error);
  if (!error && size >= kRunLogLimit) {
    std::filesystem::rename(log, std::filesystem::path(log) += ".1", error);
    if (error) fail(SystemMessage(error));
  }
  const std::string line = RunRecordLine(record);
  // One write of the whole line in append mode, so that two programs logging
  // at once do not mix their lines.
  std::FILE* file = OpenForAppending(log);
  if (file == nullptr) fail(std::strerror(errno));
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  const int savedErrno = errno;
  if (std::fclose(file) != 0 || !written) fail(std::strerror(written ? errno : savedErrno));
}

}  // namespace paytrans
