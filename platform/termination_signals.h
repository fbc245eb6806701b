#pragma once

// The signals that ask the program to end: SIGTERM and SIGINT on POSIX
// systems; Ctrl+C, Ctrl+Break and the console's closing on Windows.

namespace paytrans {

// Takes those signals over from whatever handled them (the Firebird client
// catches them for its own shutdown, which ends no run and no program):
// from then on each only records that the program was asked to end (see
// TerminationSignal) and tells NotifyTerminationTo's descriptor.
void CatchTerminationSignals();

// POSIX: from now on each signal caught writes its number, one byte, into
// `fd` (a pipe's end that does not block); -1 for none. Windows: nothing.
void NotifyTerminationTo(int fd);

// The signal that asked the program to end since CatchTerminationSignals;
// 0 when none did. Safe from any thread.
int TerminationSignal();

}  // namespace paytrans
