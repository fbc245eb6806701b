#pragma once

namespace paytrans {

// Hides the console window when the program has it to itself: Windows gives
// a console program started from Explorer (a double-click, a shortcut) a
// console of its own, which would stand empty beside the window. A console
// the program shares with whoever started it (cmd, PowerShell, a scheduled
// job's) is left alone.
void HideOwnConsole();

}  // namespace paytrans
