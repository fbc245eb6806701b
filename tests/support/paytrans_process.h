#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

// How a child process ended and what it printed.
struct ProcessOutcome {
  int exitCode = -1;  // the exit code when it exited, -1 when a signal ended it
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out, err;
  std::string runLog;  // what the run log held after the run
};

// How a child process is started, besides its arguments and environment.
struct ProcessOptions {
  // The program started: the built paytrans, or another built tool (the
  // demo tool, say).
  std::filesystem::path program = PAYTRANS_BINARY;
  // As on a machine without a display: no DISPLAY, WAYLAND_DISPLAY or
  // QT_QPA_PLATFORM, instead of QT_QPA_PLATFORM=offscreen.
  bool withoutDisplay = false;
  // Standard output a pipe, which this process drains, instead of a file.
  bool outputToPipe = false;
  // The embedded engine's lock files in a folder of the child's own
  // (FIREBIRD_LOCK), for a child the test kills at any moment: one that dies
  // inside the engine holding a mutex of the shared lock files would stall
  // every later process that shares them. Only for a child whose database
  // nothing else opens while it runs.
  bool ownEngineLocks = false;
};

// The built paytrans started as a child process, its standard input empty and
// its standard output and error collected. The child gets this process's
// environment without PAYTRANS_CRASH_AT and PAYTRANS_STOP_AT, with
// QT_QPA_PLATFORM=offscreen (unless `options` say without a display) and
// XDG_STATE_HOME in a folder of its own (so that its run log stays out of the
// user's), in English (LANG=C.UTF-8, no LC_ALL, LC_MESSAGES or LANGUAGE), and
// then `env` ("NAME=value" each, overriding). The child is started with
// posix_spawn, so it is safe after this process has used the Firebird client
// and under ThreadSanitizer.
class PaytransProcess {
 public:
  // Starts `options.program` with `args`; throws std::runtime_error when it
  // cannot be started.
  explicit PaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                           const ProcessOptions& options = {});
  // Kills and reaps the child if it is still running.
  ~PaytransProcess();
  PaytransProcess(const PaytransProcess&) = delete;
  PaytransProcess& operator=(const PaytransProcess&) = delete;

  // Waits until the child's standard output holds `text`: true then, false
  // when the child ends first.
  bool WaitForOutput(const std::string& text);

  // Waits until the child has written its run's record into the run log:
  // true then, false when the child ends first.
  bool WaitForRunLog();

  // Waits until the child stops (at PAYTRANS_STOP_AT): true then, false when
  // it ends first.
  bool WaitUntilStopped();

  // Continues a stopped child.
  void Continue();

  // Sends SIGKILL unless the child has already ended.
  void Kill();

  // Sends `signal` unless the child has already ended.
  void Signal(int signal);

  // Waits for the child to end. Call once.
  ProcessOutcome Wait();

 private:
  // Waits until `holds`: true then, false when the child ends first.
  bool WaitFor(const std::function<bool()>& holds);

  // Moves what the child has written into the output pipe so far to the
  // output file; with `toTheEnd`, waits for the pipe's end.
  void DrainOutputPipe(bool toTheEnd);

  TempDir output_;
  int outputPipe_ = -1;  // the read end, when the output goes through a pipe
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Starts a PaytransProcess with `args`, `env` and `options` and waits for it
// to end. Not paytrans::RunProgram, the program's own entry.
ProcessOutcome RunPaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                                  const ProcessOptions& options = {});

// Runs `paytrans --batch --config <config>` as a child process to its end,
// as RunPaytransProcess does. Not paytrans::RunBatch, the batch front end
// inside the program.
ProcessOutcome RunBatchProcess(const std::filesystem::path& config, const std::vector<std::string>& env = {});

}  // namespace paytrans::test_support
