#pragma once

#include <windows.h>

#include <string>

namespace paytrans {

// Puts `text` on the clipboard as Unicode text (CF_UNICODETEXT), in place
// of what was there, on behalf of the window `owner`. Returns false when the
// clipboard could not be had (another program holds it open).
bool PutOnClipboard(HWND owner, const std::wstring& text);

}  // namespace paytrans
