#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace paytrans::testing {

// How a started program ended and what it printed.
struct ProgramOutcome {
  int exitCode = -1;  // the exit code when it exited, -1 when a signal ended it
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out, err;
};

// The built paytrans started as a child process, its standard input empty and
// its standard output and error collected. The child gets this process's
// environment without PAYTRANS_CRASH_AT, with QT_QPA_PLATFORM=offscreen, and
// then `env` ("NAME=value" each, overriding). The child is started with
// posix_spawn, so it is safe after this process has used the Firebird client.
class ProgramRun {
 public:
  // Starts PAYTRANS_BINARY with `args`; throws std::runtime_error when it
  // cannot be started.
  explicit ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  // Kills and reaps the child if it is still running.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Waits until the child's standard output holds `text`: true then, false
  // when the child ends first.
  bool WaitForOutput(const std::string& text);

  // Sends SIGKILL unless the child has already ended.
  void Kill();

  // Waits for the child to end. Call once.
  ProgramOutcome Wait();

 private:
  TempDir output_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Runs paytrans to its end.
ProgramOutcome RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Runs `paytrans --batch --config <config>` to its end.
ProgramOutcome RunBatch(const std::filesystem::path& config, const std::vector<std::string>& env = {});

}  // namespace paytrans::testing
