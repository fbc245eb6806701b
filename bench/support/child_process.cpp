/*
 * Runs work in a forked process and brings its text back through a pipe. The child writes either
 * the result or the exception's message and exits with 0 or 1. The parent reads the pipe, then
 * collects the exit status, which decides whether the text is returned or thrown.
 */
#include "bench/support/child_process.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>

#include "tests/support/file_text.h"

namespace paytrans::bench {

namespace {

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    // write may take only part of the text, so the loop goes on from where it stopped.
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void ChildMain(int fd, const std::function<std::string()>& work) {
  int code = 0;
  std::string result;
  try {
    result = work();
  } catch (const std::exception& error) {
    result = error.what();
    code = 1;
  }
  WriteAll(fd, result);
  ::close(fd);
  // _exit does not flush the stdio buffers, so output the work printed would be lost without this.
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& work) {
  // Whatever is buffered would otherwise be printed by both processes.
  std::cout.flush();
  std::fflush(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    ::close(pipeFds[0]);
    ChildMain(pipeFds[1], work);
  }
  ::close(pipeFds[1]);
  // The parent's own write end is closed before this, or the pipe would never report its end.
  // Reading must come before waitpid: a child with more text than the pipe holds blocks until
  // someone reads it, and both would wait forever.
  const std::string result = test_support::ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return result;
  if (WIFSIGNALED(status))
    throw std::runtime_error("the measuring process died of signal " + std::to_string(WTERMSIG(status)));
  throw std::runtime_error(result);
}

double PeakMemoryMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace paytrans::bench
