#include "tests/support/paytrans_process.h"

#include <fcntl.h>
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

std::vector<std::string> ChildEnvironment(const std::filesystem::path& state, const std::vector<std::string>& extra) {
  std::vector<std::string> wanted;
  for (const std::string& given :
       {std::string("QT_QPA_PLATFORM=offscreen"), "XDG_STATE_HOME=" + state.string(), std::string("LANG=C.UTF-8")}) {
    bool overridden = false;
    for (const auto& e : extra) overridden = overridden || NameOf(e) == NameOf(given);
    if (!overridden) wanted.push_back(given);
  }
  wanted.insert(wanted.end(), extra.begin(), extra.end());
  std::vector<std::string> env;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string name = NameOf(*variable);
    bool replaced = name == "PAYTRANS_CRASH_AT" || name == "PAYTRANS_STOP_AT" || ChoosesLanguage(name);
    for (const auto& w : wanted) replaced = replaced || NameOf(w) == name;
    if (!replaced) env.emplace_back(*variable);
  }
  env.insert(env.end(), wanted.begin(), wanted.end());
  return env;
}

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

PaytransProcess::PaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv = {PAYTRANS_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = ChildEnvironment(output_ / "state", env);
  const auto out = output_ / "out";
  const auto err = output_ / "err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error =
      posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
}

PaytransProcess::~PaytransProcess() {
  if (pid_ < 0) return;
  Kill();
  Wait();
}

bool PaytransProcess::WaitFor(const std::function<bool()>& holds) {
  while (!holds()) {
    if (ended_ || ::waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      return holds();
    }
    ::usleep(500);
  }
  return true;
}

bool PaytransProcess::WaitForOutput(const std::string& text) {
  return WaitFor([&] { return FileText(output_ / "out").find(text) != std::string::npos; });
}

bool PaytransProcess::WaitForRunLog() {
  return WaitFor([&] { return !FileText(output_ / "state/paytrans/runs.log").empty(); });
}

bool PaytransProcess::WaitUntilStopped() {
  if (ended_) return false;
  int status = 0;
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
  if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

ProcessOutcome PaytransProcess::Wait() {
  // No run of the tests takes anywhere near this long; a child that does is
  // hung, and its threads' stacks say where before it is killed.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!ended_) {
    const pid_t ended = ::waitpid(pid_, &status_, WNOHANG);
    if (ended == pid_) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= giveUp) {
      PrintStacks(pid_);
      Kill();
      giveUp = std::chrono::steady_clock::time_point::max();
    }
    ::usleep(1000);
  }
  pid_ = -1;
  ended_ = true;
  ProcessOutcome outcome;
  if (WIFEXITED(status_)) outcome.exitCode = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) outcome.signal = WTERMSIG(status_);
  outcome.out = FileText(output_ / "out");
  outcome.err = FileText(output_ / "err");
  if (std::filesystem::exists(output_ / "state/paytrans/runs.log"))
    outcome.runLog = FileText(output_ / "state/paytrans/runs.log");
  return outcome;
}

ProcessOutcome RunPaytransProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return PaytransProcess(args, env).Wait();
}

ProcessOutcome RunBatchProcess(const std::filesystem::path& config, const std::vector<std::string>& env) {
  return RunPaytransProcess({"--batch", "--config", config.string()}, env);
}

}  // namespace paytrans::test_support
