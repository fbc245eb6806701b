#pragma once

#include <string_view>

namespace paytrans {

// The points in a run where a test may have the process killed or stopped.
enum class CrashAt {
  kValidated,  // Every document is checked; nothing is written to the target yet.
  kAppended,   // One more INSERT has run, uncommitted; on the writer's thread, so possibly after kStaged.
  kStaged,     // The run journal is durable beside the exchange files; the target is not committed.
  kCommitted,  // The target rows are committed; no exchange file is changed yet.
  kReplacing,  // The journal's changes are about to go into one exchange file, its rows judged as they are now.
  kReplaced,   // The journal's changes are in one more exchange file.
};

// The name PAYTRANS_CRASH_AT and PAYTRANS_STOP_AT give `point`: "validated",
// "appended", "staged", "committed", "replacing" or "replaced".
std::string_view CrashPointName(CrashAt point);

// Where a test may have the process killed, to prove that an interrupted run
// is completed or undone by the next start. Set PAYTRANS_CRASH_AT=<name> to be
// killed (SIGKILL, as by a power cut or the task manager) the first time the
// run passes the point of that name, or <name>:<n> for the n-th time.
// PAYTRANS_STOP_AT=<name> or <name>:<n> instead stops the process there
// (SIGSTOP) until it is continued (SIGCONT), so that a test can change files
// at that moment. Without the variables this does nothing.
void CrashPoint(CrashAt point);

}  // namespace paytrans
