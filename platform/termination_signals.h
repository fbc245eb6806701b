#pragma once

// The signals that ask the program to end: SIGTERM and SIGINT on POSIX
// systems; Ctrl+C, Ctrl+Break, the console's closing and the session's ending on
// Windows.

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

// Records that the program was asked to end by `signal`, as a caught signal
// does, for a request that comes another way: the session ending, the
// window closed while the run works. Tells NotifyTerminationTo's descriptor
// (POSIX) or calls NotifyTerminationBy's function (Windows).
void AskToEnd(int signal);

#ifdef _WIN32

// From now on each request to end, caught or asked, also calls `notify`, on
// whichever thread the request came (for the console's, one of Windows'
// own); nullptr for none. `notify` must be safe from any thread.
void NotifyTerminationBy(void (*notify)());

// While `working` is true, a console that closes (after which Windows ends
// the process as soon as its handler returns) holds the process until
// HoldEndWhileWorking(false), for at most the seconds Windows grants, so
// that a run asked to end can stop before it commits.
void HoldEndWhileWorking(bool working);
#endif

}  // namespace paytrans
