#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/file_handle.h"

namespace paytrans {

// Locks that other programs which lock a file see and respect, on this
// machine or through a shared folder. Each goes with the handle it was taken
// on (not with the process's other handles on the file), and with the
// process however it ends.

// What a try for a lock found.
enum class LockTry {
  kTaken,
  kHeldByAnother,
};

// A range of byte offsets of a file, `from` to `to` inclusive; without
// `to`, to the end of the offsets a lock can name.
struct LockRange {
  std::uint64_t from = 0;
  std::optional<std::uint64_t> to;
  friend bool operator==(const LockRange&, const LockRange&) = default;
};

// Where the xBase dialects put their record and file locks: Clipper's from
// 1 000 000 000, FoxPro's below 0x7FFFFFFE, dBase's near 0xEFFFFFFF, and the
// 64-bit schemes above 4 GiB: everything from 1 000 000 000 on.
inline const std::vector<LockRange> kCommonRecordLockRanges = {{1000000000, std::nullopt}};

// Takes a write lock on the contents of the exchange file open in `file`,
// where the program that writes the file locks its records: `ranges`, all
// of them or none.
// POSIX: an open file description lock (fcntl F_OFD_SETLK) on every byte,
// which covers every range (a producer's lock anywhere in the file is seen).
// Windows: LockFileEx on each of `ranges`; a Windows lock keeps every other
// handle from reading the bytes it covers, so a range on the rows themselves
// keeps the producer from reading them while paytrans holds it.
// Returns kHeldByAnother while another holds a conflicting lock. Any other
// failure (a file system that keeps no locks, a lock table full) throws
// std::system_error: a lock that was not taken protects nothing.
LockTry TryLockContents(FileHandle& file, const std::vector<LockRange>& ranges = kCommonRecordLockRanges);

// Takes a shared flock() on `file`, as xBase runtimes on POSIX hold one for
// as long as a table is open in shared mode: it lets them keep their tables
// open and keeps out their PACK and ZAP, which take it exclusively. Windows
// has no counterpart and returns kTaken. Other failures throw
// std::system_error.
LockTry TryShareWholeFile(FileHandle& file);

// Gives up the lock TryShareWholeFile took.
void UnshareWholeFile(FileHandle& file);

// Takes the lock of a lock file open in `file`, one holder at a time.
// POSIX: flock. Windows: LockFileEx on its first byte. Returns false while
// another holds it.
bool TryLockWholeFile(FileHandle& file);

// Whether `path` still names the file open in `file` (not one removed and
// made again under the same name). False when nothing is there.
bool IsFileAt(const FileHandle& file, const std::filesystem::path& path);

}  // namespace paytrans
