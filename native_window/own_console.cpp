#include "native_window/own_console.h"

#include <windows.h>

namespace paytrans {

void HideOwnConsole() {
  HWND console = GetConsoleWindow();
  if (console == nullptr) return;
  DWORD processes[2];
  // One process on the console: this one, so the console was made for it.
  if (GetConsoleProcessList(processes, 2) == 1) ShowWindow(console, SW_HIDE);
}

}  // namespace paytrans
