#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "run_record/run_report.h"
#include "startup/settings.h"

namespace paytrans {

// One run as the run log keeps it.
struct RunRecord {
  std::string start, end;      // local times, as "2026-12-15T10:23:20+0100"
  std::string user, host;      // who ran it, where
  std::string exchangeFolder;  // empty when start-up failed before the settings were read
  std::string target;          // the connection string and the login, never the password
  RunOutcome outcome;
};

// The local time of `moment` in the log's form: ISO 8601 with the offset
// from UTC as a number ("2026-12-15T10:23:20+0100").
std::string LogTime(std::time_t moment);

// The local time now in the log's form.
std::string LogTimeNow();

// The user and the machine running this process.
std::string CurrentUser();
std::string CurrentHost();

// The target as the log names it: "server (user NAME)".
std::string TargetName(const Settings& settings);

// Where the run log is: $XDG_STATE_HOME/paytrans/runs.log, with
// ~/.local/state when XDG_STATE_HOME is unset (%LOCALAPPDATA%\paytrans on
// Windows); nullopt when neither that nor HOME is set.
std::optional<std::filesystem::path> RunLogPath(const EnvironmentLookup& environment = ProcessEnvironment);

// The record as one line of JSON (ending in a newline): start, end, user,
// host, exchange_folder, target, outcome ("finished" or "failed"), the counts
// of a run that checked its documents, error, and for a failed run
// failure_kind (FailureKindName: "busy", "unreachable", "after commit",
// "settings" or "other") and exit_code, the program's exit code after it.
std::string RunRecordLine(const RunRecord& record);

// The most the log takes before it starts anew: the full log is kept once
// as runs.log.1, so the two files hold at most about twice this.
inline constexpr std::uintmax_t kRunLogLimit = 1024 * 1024;

// Appends the record to the log at `log` in one write, creating its folder
// when needed, after moving a log that has reached kRunLogLimit to
// "<log>.1". Throws Failure naming the file when it cannot be written.
void AppendRunRecord(const std::filesystem::path& log, const RunRecord& record);

}  // namespace paytrans
