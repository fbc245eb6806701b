/*
 * Takes file locks without waiting for them, and tells whether a path still names an open file.
 * TryLockContents takes all its ranges or none: it locks them in order and, when one fails, gives
 * back those it already has. Sharing a whole file takes no lock here.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include <system_error>

#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

// LockFileEx's words for a range.
struct RangeWords {
  OVERLAPPED from{};
  DWORD lengthLow = 0;
  DWORD lengthHigh = 0;
};

// `to` is the last byte of the range, hence the + 1: from 10 to 19 gives a length of 10. Without
// `to`, a start of 10 gives 2^64 - 11.
RangeWords WordsOf(const LockRange& range) {
  RangeWords words;
  words.from.Offset = static_cast<DWORD>(range.from & 0xFFFFFFFFu);
  words.from.OffsetHigh = static_cast<DWORD>(range.from >> 32);
  // To the end: the largest length whose range still ends inside 64 bits.
  const std::uint64_t length = range.to ? *range.to - range.from + 1 : ~std::uint64_t{0} - range.from;
  words.lengthLow = static_cast<DWORD>(length & 0xFFFFFFFFu);
  words.lengthHigh = static_cast<DWORD>(length >> 32);
  return words;
}

// Gives back the locks of the first `count` of `ranges`.
void UnlockRanges(FileHandle& file, const std::vector<LockRange>& ranges, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Windows releases a range only when it matches a locked one exactly, so it is worked out just
    // as for locking.
    RangeWords words = WordsOf(ranges[i]);
    ::UnlockFileEx(file.Get(), 0, words.lengthLow, words.lengthHigh, &words.from);
  }
}

}  // namespace

LockTry TryLockContents(FileHandle& file, const std::vector<LockRange>& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    RangeWords words = WordsOf(ranges[i]);
    if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, words.lengthLow,
                     words.lengthHigh, &words.from))
      continue;
    const DWORD error = ::GetLastError();
    // The error was saved first, as unlocking may replace it. Range `i` itself was not taken, so
    // `i` is also the number of ranges to give back.
    UnlockRanges(file, ranges, i);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING)
      return LockTry::kHeldByAnother;
    throw std::system_error(WindowsError(error));
  }
  return LockTry::kTaken;
}

LockTry TryShareWholeFile(FileHandle&) { return LockTry::kTaken; }

void UnshareWholeFile(FileHandle&) {}

bool TryLockWholeFile(FileHandle& file) {
  OVERLAPPED from{};
  // The byte at offset 0 stands for the whole file. A locked range may lie beyond the end, so this
  // works on an empty file too.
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
  // The volume's serial number and the file index together identify a file, whatever path it was
  // reached by.
  return read && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

}  // namespace paytrans
