#include "platform/termination_signals.h"

#include <windows.h>

#include <atomic>

namespace paytrans {

namespace {

// Numbered as the C runtime numbers SIGINT, SIGTERM and SIGBREAK.
constexpr int kInterrupt = 2;
constexpr int kTerminate = 15;
constexpr int kBreak = 21;
// Windows ends a process five seconds after its console closed; the hold
// ends a little before.
constexpr DWORD kCloseHoldMilliseconds = 4500;

std::atomic<int> received{0};
std::atomic<void (*)()> notified{nullptr};

// Set while nothing works that a closing console should wait for.
HANDLE Idle() {
  static const HANDLE idle = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return idle;
}

void Record(int signal) {
  received.store(signal);
  if (auto* notify = notified.load()) notify();
}

BOOL WINAPI Handle(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      Record(kInterrupt);
      return TRUE;
    case CTRL_BREAK_EVENT:
      Record(kBreak);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      Record(kTerminate);
      ::WaitForSingleObject(Idle(), kCloseHoldMilliseconds);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchTerminationSignals() {
  static const bool installed = SetConsoleCtrlHandler(Handle, TRUE) != 0;
  (void)installed;
}

void NotifyTerminationTo(int /*fd*/) {}

int TerminationSignal() { return received.load(); }

void AskToEnd(int signal) { Record(signal); }

void NotifyTerminationBy(void (*notify)()) { notified.store(notify); }

void HoldEndWhileWorking(bool working) {
  if (working)
    ::ResetEvent(Idle());
  else
    ::SetEvent(Idle());
}

}  // namespace paytrans
