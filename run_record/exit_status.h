#pragma once

#include <exception>

#include "base/failure.h"

namespace paytrans {

// The program's exit codes, for a scheduler or a monitoring script to act
// on: whether to try again later or to call a person. They follow the kind
// of a failure (FailureKind), never its text.
inline constexpr int kExitImported = 0;     // the run ended well, whether or not documents were rejected
inline constexpr int kExitNeedsPerson = 1;  // settings or another error a person must look at
inline constexpr int kExitUsage = 2;        // a wrong command line
// The target or the exchange files were busy or unreachable (another
// paytrans, the producing program writing the files, a server that did not
// answer), or a run was cut short after its commit: another start later may
// well succeed. EX_TEMPFAIL of sysexits.h.
inline constexpr int kExitTryLater = 75;

// The kind of the failure `escaped`: a Failure's own; for a database error
// the program did not explain, what its codes tell (a connection lost: no
// answer; a lock conflict: busy); kOther for anything else.
FailureKind FailureKindOf(const std::exception_ptr& escaped);

// The exit code of a run that failed with a failure of `kind`:
// kExitTryLater for kBusy, kUnreachable and kAfterCommit, kExitNeedsPerson
// for the rest.
int ExitCodeOf(FailureKind kind);

// `kind` as the run log names it: "busy", "unreachable", "after commit",
// "settings", or "other".
const char* FailureKindName(FailureKind kind);

}  // namespace paytrans
