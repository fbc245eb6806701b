/*
 * Stores a window frame as four DWORD values in the user's registry and fits a given frame to the
 * monitors attached now. The frame is written as left, top, width and height and turned back into
 * edges when read. PlacementOnScreen works only on the rectangles it is given and does not touch
 * the registry, so a caller reads first and fits afterwards.
 */
#include "native_window/remembered_placement.h"

#include <algorithm>

namespace paytrans {

namespace {

constexpr const wchar_t* kKey = L"Software\\paytrans";
constexpr const wchar_t* kLeft = L"WindowLeft";
constexpr const wchar_t* kTop = L"WindowTop";
constexpr const wchar_t* kWidth = L"WindowWidth";
constexpr const wchar_t* kHeight = L"WindowHeight";
// How much of the title bar must be on a monitor for the window to be
// reached with the mouse.
constexpr LONG kTitleHeight = 24;

std::optional<LONG> Number(const wchar_t* value) {
  DWORD number = 0;
  DWORD size = sizeof number;
  if (::RegGetValueW(HKEY_CURRENT_USER, kKey, value, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // Left and top are negative on a monitor left of or above the primary one: -8 is stored as
  // 4294967288, and the cast makes it -8 again.
  return static_cast<LONG>(number);
}

void SetNumber(HKEY key, const wchar_t* value, LONG number) {
  const auto stored = static_cast<DWORD>(number);
  ::RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
}

LONG Width(const RECT& box) { return box.right - box.left; }
LONG Height(const RECT& box) { return box.bottom - box.top; }

}  // namespace

std::optional<RECT> RememberedPlacement() {
  const auto left = Number(kLeft);
  const auto top = Number(kTop);
  const auto width = Number(kWidth);
  const auto height = Number(kHeight);
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return RECT{*left, *top, *left + *width, *top + *height};
}

void RememberPlacement(const RECT& frame) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  SetNumber(key, kLeft, frame.left);
  SetNumber(key, kTop, frame.top);
  SetNumber(key, kWidth, Width(frame));
  SetNumber(key, kHeight, Height(frame));
  ::RegCloseKey(key);
}

RECT PlacementOnScreen(const RECT& wanted, const RECT& smallest) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // std::clamp needs its lower bound no greater than its upper one, so the upper is raised to the
  // smallest width: 800 on a work area 640 wide gives the bounds 800 and 800.
  const LONG width = std::clamp(Width(wanted), Width(smallest), std::max(Width(smallest), Width(work)));
  const LONG height = std::clamp(Height(wanted), Height(smallest), std::max(Height(smallest), Height(work)));
  const RECT title{wanted.left, wanted.top, wanted.left + width, wanted.top + kTitleHeight};
  if (::MonitorFromRect(&title, MONITOR_DEFAULTTONULL) != nullptr)
    return RECT{wanted.left, wanted.top, wanted.left + width, wanted.top + height};
  // Half the sum of the edges is the centre: a smallest box from 100 to 700 and a width of 500
  // give a left edge of 150.
  const LONG left = (smallest.left + smallest.right - width) / 2;
  const LONG top = std::max(work.top, (smallest.top + smallest.bottom - height) / 2);
  return RECT{left, top, left + width, top + height};
}

}  // namespace paytrans
