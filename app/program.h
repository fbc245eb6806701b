#pragma once

namespace paytrans {

// The whole program behind main(): reads the command line, answers --help
// and --version, and performs the run with a window, or without one when
// asked to (--batch) or when there is no display. Returns the exit code
// (run_record/exit_status.h): 0 success, 75 the target or the exchange
// files busy or unreachable (try again later), 1 any other start-up or run
// error, 2 wrong command line.
int RunProgram(int argc, char** argv);

}  // namespace paytrans
