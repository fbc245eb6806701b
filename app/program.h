#pragma once

namespace paytrans {

// The whole program behind main(): reads the command line, answers --help
// and --version, and performs the run with a window, or without one when
// asked to (--batch) or when there is no display. Returns the exit code:
// 0 success, 1 start-up or run error, 2 wrong command line.
int RunProgram(int argc, char** argv);

}  // namespace paytrans
