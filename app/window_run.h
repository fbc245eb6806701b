#pragma once

#include "app/command_line.h"

namespace paytrans {

// Starts the program with its window: creates the application, the hidden
// main window, then the import session. A start-up error is shown in an
// error box and the window never appears. Returns the exit code: 0 when the
// run succeeded (or never began), 1 after a start-up or run error. `argc`
// and `argv` must stay alive until it returns.
int RunWindow(const CommandLine& options, int& argc, char** argv);

}  // namespace paytrans
