#include "platform/file_lock.h"

#include <windows.h>

#include <system_error>

#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

constexpr DWORD kLockArea = 1000000000;

LockTry TryLockRange(FileHandle& file, DWORD fromLow, DWORD lengthLow, DWORD lengthHigh) {
  OVERLAPPED from{};
  from.Offset = fromLow;
  if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, lengthLow, lengthHigh, &from))
    return LockTry::kTaken;
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING)
    return LockTry::kHeldByAnother;
  throw std::system_error(WindowsError(error));
}

}  // namespace

LockTry TryLockContents(FileHandle& file) { return TryLockRange(file, kLockArea, 0xFFFFFFFF - kLockArea, 0xFFFFFFFF); }

LockTry TryShareWholeFile(FileHandle&) { return LockTry::kTaken; }

void UnshareWholeFile(FileHandle&) {}

bool TryLockWholeFile(FileHandle& file) {
  OVERLAPPED from{};
  if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from)) return true;
  return false;
}

bool IsFileAt(const FileHandle& file, const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION open{}, named{};
  if (!::GetFileInformationByHandle(file.Get(), &open)) return false;
  HANDLE other = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  const bool read = ::GetFileInformationByHandle(other, &named);
  ::CloseHandle(other);
  return read && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

}  // namespace paytrans
