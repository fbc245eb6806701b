#pragma once

#include <windows.h>

#include <string>

namespace paytrans {

// The program's error box: `text` (UTF-8) with the error icon and an OK
// button, captioned "paytrans", modal for `owner` (null: for the whole
// program, before its window exists). Returns once the user has closed it.
void ShowErrorBox(HWND owner, const std::string& text);

// The same box with the warning icon, for a problem that does not end the
// run (a file that could not be saved).
void ShowWarningBox(HWND owner, const std::string& text);

}  // namespace paytrans
