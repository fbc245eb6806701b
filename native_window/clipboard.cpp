#include "native_window/clipboard.h"

#include <cstring>

namespace paytrans {

namespace {

// `text` with its terminating null in movable global memory, which the
// clipboard takes over; null when there is no memory for it.
HGLOBAL GlobalCopy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

bool PutOnClipboard(HWND owner, const std::wstring& text) {
  HGLOBAL memory = GlobalCopy(text);
  if (memory == nullptr) return false;
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  // The clipboard owns the memory once it has taken it.
  if (!placed) GlobalFree(memory);
  return placed;
}

}  // namespace paytrans
