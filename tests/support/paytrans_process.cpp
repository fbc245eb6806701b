/*
 * Starts a program as a child, follows it and collects what it leaves. The constructor settles the
 * environment and the redirections and spawns. Standard output ends up in one file, written by the
 * child itself or filled from a pipe that the waiting methods drain, so the searches read only
 * files. The waits share the process id, the ended flag and the status: the one that reaps the
 * child records it, so the id is not signalled or waited for again. A test may wait for output,
 * the log or a stop, and calls Wait() last.
 */
#include "tests/support/paytrans_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>

#include "tests/support/file_text.h"

extern char** environ;

namespace paytrans::test_support {

namespace {

std::string NameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The variables that choose the program's language, besides LANG.
bool ChoosesLanguage(const std::string& name) {
  return name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANGUAGE";
}

// The variables that would let a program open a window.
bool GivesADisplay(const std::string& name) {
  return name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM";
}

// Later sources win: `extra` over the defaults in `given`, and both over what this process has.
// With LANG=de_DE.UTF-8 in `extra`, the default LANG is left out, the inherited one is skipped,
// and the child sees just the one from `extra`.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& state, const std::vector<std::string>& extra,
                                          bool withoutDisplay) {
  std::vector<std::string> given = {"XDG_STATE_HOME=" + state.string(), "LANG=C.UTF-8"};
  if (!withoutDisplay) given.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<std::string> wanted;
  for (const std::string& variable : given) {
    bool overridden = false;
    for (const auto& e : extra) overridden = overridden || NameOf(e) == NameOf(variable);
    if (!overridden) wanted.push_back(variable);
  }
  wanted.insert(wanted.end(), extra.begin(), extra.end());
  std::vector<std::string> env;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string name = NameOf(*variable);
    // These are dropped even when nothing replaces them: a crash or stop point set for this
    // process must not act in a child unless `extra` names it.
    bool replaced = name == "PAYTRANS_CRASH_AT" || name == "PAYTRANS_STOP_AT" || ChoosesLanguage(name) ||
                    (withoutDisplay && GivesADisplay(name));
    for (const auto& w : wanted) replaced = replaced || NameOf(w) == name;
    if (!replaced) env.emplace_back(*variable);
  }
  env.insert(env.end(), wanted.begin(), wanted.end());
  return env;
}

// The pointers lead into `texts`, which must stay alive and unchanged while they are used; the
// null at the end is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The stacks of every thread of the hung process `pid`, on standard error,
// where the test's output shows them.
void PrintStacks(pid_t pid) {
  std::cerr << "paytrans (process " << pid << ") did not end; its threads' stacks:" << std::endl;
  const std::string command = "gdb -p " + std::to_string(pid) + " -batch -ex 'thread apply all bt' 1>&2";
  if (std::system(command.c_str()) != 0) std::cerr << "(gdb could not show them)" << std::endl;
}

}  // namespace

PaytransProcess::PaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 const ProcessOptions& options) {
  std::vector<std::string> argv = {options.program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> extra = env;
  if (options.ownEngineLocks) {
    std::filesystem::create_directory(output_ / "engine-locks");
    extra.insert(extra.begin(), "FIREBIRD_LOCK=" + (output_ / "engine-locks").string());
  }
  std::vector<std::string> envp = ChildEnvironment(output_ / "state", extra, options.withoutDisplay);
  const auto out = output_ / "out";
  const auto err = output_ / "err";
  int pipeEnds[2] = {-1, -1};
  if (options.outputToPipe) {
    std::ofstream created(out);  // what the pipe brings is appended to it
    // Close-on-exec keeps both ends out of other programs this process starts, where an open write
    // end would hold back the pipe's end. The copy that dup2 makes as descriptor 1 does not carry
    // the flag, so the child keeps its output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.outputToPipe) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error =
      posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end must be closed, or reading would not report the end after the child
  // has gone. The read end is made non-blocking so that a drain can return when nothing is
  // waiting.
  if (options.outputToPipe) {
    ::close(pipeEnds[1]);
    outputPipe_ = pipeEnds[0];
    ::fcntl(outputPipe_, F_SETFL, O_NONBLOCK);
  }
  // posix_spawn returns its error rather than setting errno. No destructor runs for an object
  // whose constructor throws, so the pipe is closed here.
  if (error != 0) {
    pid_ = -1;
    if (outputPipe_ >= 0) ::close(outputPipe_);
    outputPipe_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
}

PaytransProcess::~PaytransProcess() {
  if (pid_ >= 0) {
    Kill();
    Wait();
  }
  if (outputPipe_ >= 0) ::close(outputPipe_);
}

// After the child's end the rest of the pipe is drained and the condition tested once more, since
// the child may have met it between the last test and its exit. Testing `ended_` first keeps
// waitpid off an id already reaped.
bool PaytransProcess::WaitFor(const std::function<bool()>& holds) {
  for (DrainOutputPipe(false); !holds(); DrainOutputPipe(false)) {
    if (ended_ || ::waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      DrainOutputPipe(true);
      return holds();
    }
    ::usleep(500);
  }
  return true;
}

// A read of 0 means that each holder of the write end has closed it; the pipe is then closed and
// later calls return at once. EAGAIN means empty but still open: the call returns, or with
// `toTheEnd` sleeps in poll until there is data or the end. An interrupted read is repeated.
void PaytransProcess::DrainOutputPipe(bool toTheEnd) {
  if (outputPipe_ < 0) return;
  std::ofstream out((output_ / "out").c_str(), std::ios::binary | std::ios::app);
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(outputPipe_, buffer, sizeof buffer);
    if (got > 0) {
      out.write(buffer, got);
    } else if (got == 0) {
      ::close(outputPipe_);
      outputPipe_ = -1;
      return;
    } else if (errno == EAGAIN && toTheEnd) {
      pollfd readable = {outputPipe_, POLLIN, 0};
      ::poll(&readable, 1, -1);
    } else if (errno != EINTR) {
      return;
    }
  }
}

bool PaytransProcess::WaitForOutput(const std::string& text) {
  // The whole file is searched each time, so a text that arrives in two pieces is still found.
  return WaitFor([&] { return FileText(output_ / "out").find(text) != std::string::npos; });
}

bool PaytransProcess::WaitForRunLog() {
  return WaitFor([&] { return !FileText(output_ / "state/paytrans/runs.log").empty(); });
}

bool PaytransProcess::WaitUntilStopped() {
  if (ended_) return false;
  int status = 0;
  // WUNTRACED makes waitpid report a stop as well as an end. A stopped child is not reaped, so
  // only an end is recorded in the members.
  while (::waitpid(pid_, &status, WUNTRACED) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
  }
  if (WIFSTOPPED(status)) return true;
  status_ = status;
  ended_ = true;
  return false;
}

void PaytransProcess::Continue() {
  if (pid_ > 0 && !ended_) ::kill(pid_, SIGCONT);
}

void PaytransProcess::Kill() { Signal(SIGKILL); }

void PaytransProcess::Signal(int signal) {
  // After Wait() the id is -1, which kill would take as every process this user may signal. A
  // reaped id may already belong to another process, hence the test of `ended_`.
  if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

ProcessOutcome PaytransProcess::Wait() {
  // No run of the tests takes anywhere near this long; a child that does is
  // hung, and its threads' stacks say where before it is killed.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!ended_) {
    // A child that fills the pipe blocks until someone reads, so without draining here it might
    // not end.
    DrainOutputPipe(false);
    const pid_t ended = ::waitpid(pid_, &status_, WNOHANG);
    if (ended == pid_) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= giveUp) {
      PrintStacks(pid_);
      Kill();
      // With the deadline moved out of reach the stacks are printed once, and the loop goes on
      // until the killed child is reaped.
      giveUp = std::chrono::steady_clock::time_point::max();
    }
    ::usleep(1000);
  }
  pid_ = -1;
  ended_ = true;
  DrainOutputPipe(true);
  ProcessOutcome outcome;
  // An exit with code 3 gives exitCode 3 and signal 0; a death by SIGKILL leaves exitCode at -1
  // and gives signal 9.
  if (WIFEXITED(status_)) outcome.exitCode = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) outcome.signal = WTERMSIG(status_);
  outcome.out = FileText(output_ / "out");
  outcome.err = FileText(output_ / "err");
  if (std::filesystem::exists(output_ / "state/paytrans/runs.log"))
    outcome.runLog = FileText(output_ / "state/paytrans/runs.log");
  return outcome;
}

ProcessOutcome RunPaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                  const ProcessOptions& options) {
  return PaytransProcess(args, env, options).Wait();
}

ProcessOutcome RunBatchProcess(const std::filesystem::path& config, const std::vector<std::string>& env) {
  return RunPaytransProcess({"--batch", "--config", config.string()}, env);
}

}  // namespace paytrans::test_support
