#pragma once

namespace paytrans {

// A named point in a run where a test may have the process killed, to prove
// that an interrupted run is completed or undone by the next start. Set
// PAYTRANS_CRASH_AT=<name> to be killed (SIGKILL, as by a power cut or the
// task manager) the first time the run passes <name>, or <name>:<n> for the
// n-th time. PAYTRANS_STOP_AT=<name> or <name>:<n> instead stops the process
// there (SIGSTOP) until it is continued (SIGCONT), so that a test can change
// files at that moment. Without the variables this does nothing.
void CrashPoint(const char* name);

}  // namespace paytrans
