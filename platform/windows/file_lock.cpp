#include "platform/file_lock.h"

#include <windows.h>

namespace paytrans {

namespace {

bool TryLockRange(FileHandle& file, DWORD fromLow, DWORD lengthLow, DWORD lengthHigh) {
  OVERLAPPED from{};
  from.Offset = fromLow;
  if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, lengthLow, lengthHigh, &from))
    return true;
  const DWORD error = ::GetLastError();
  return error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION && error != ERROR_IO_PENDING;
}

}  // namespace

bool TryLockContents(FileHandle& file) {
  constexpr DWORD kLockArea = 1000000000;
  return TryLockRange(file, kLockArea, 0xFFFFFFFF - kLockArea, 0xFFFFFFFF);
}

bool TryLockWholeFile(FileHandle& file) {
  OVERLAPPED from{};
  if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from)) return true;
  return false;
}

}  // namespace paytrans
