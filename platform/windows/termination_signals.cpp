#include "platform/termination_signals.h"

#include <windows.h>

#include <atomic>

namespace paytrans {

namespace {

std::atomic<int> received{0};

BOOL WINAPI Handle(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // Numbered as the C runtime numbers SIGINT and SIGBREAK; a closing console
  // counts as SIGTERM.
  received.store(event == CTRL_C_EVENT ? 2 : event == CTRL_BREAK_EVENT ? 21 : 15);
  return TRUE;
}

}  // namespace

void CatchTerminationSignals() {
  static const bool installed = SetConsoleCtrlHandler(Handle, TRUE) != 0;
  (void)installed;
}

void NotifyTerminationTo(int /*fd*/) {}

int TerminationSignal() { return received.load(); }

}  // namespace paytrans
