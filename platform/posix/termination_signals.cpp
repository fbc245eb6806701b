/*
 * Records the last request to end in an atomic and passes its number on as a byte, which can wake
 * a loop waiting on a pipe.
 */
#include "platform/termination_signals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace paytrans {

namespace {

std::atomic<int> received{0};
std::atomic<int> notified{-1};

void Handle(int signal) {
  // The handler can interrupt code about to read errno, and write may change it.
  const int savedErrno = errno;
  // Stored before the byte is written, so whoever reads the byte already finds the signal.
  received.store(signal);
  const int fd = notified.load();
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = savedErrno;
}

}  // namespace

void CatchTerminationSignals() {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction action {};
    action.sa_handler = Handle;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void NotifyTerminationTo(int fd) { notified.store(fd); }

int TerminationSignal() { return received.load(); }

void AskToEnd(int signal) { Handle(signal); }

}  // namespace paytrans
