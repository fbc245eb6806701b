#include "native_window/error_box.h"

#include "native_window/wide_text.h"

namespace paytrans {

namespace {

constexpr const wchar_t* kBoxCaption = L"paytrans";

void ShowBox(HWND owner, const std::string& text, UINT icon) {
  // Without an owner the box would hide behind other programs' windows.
  const UINT foreground = owner == nullptr ? MB_SETFOREGROUND | MB_TOPMOST : 0;
  MessageBoxW(owner, WideText(text).c_str(), kBoxCaption, MB_OK | icon | foreground);
}

}  // namespace

void ShowErrorBox(HWND owner, const std::string& text) { ShowBox(owner, text, MB_ICONERROR); }

void ShowWarningBox(HWND owner, const std::string& text) { ShowBox(owner, text, MB_ICONWARNING); }

}  // namespace paytrans
