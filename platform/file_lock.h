#pragma once

#include "platform/file_handle.h"

namespace paytrans {

// Locks that other programs which lock a file see and respect, on this
// machine or through a shared folder. Each goes with the handle it was taken
// on (not with the process's other handles on the file), and with the
// process however it ends.

// Takes a write lock on the contents of the exchange file open in `file`.
// POSIX: an open file description lock (fcntl F_OFD_SETLK) on all its bytes.
// Windows: LockFileEx on the range from byte 1 000 000 000 on, where dBase
// programs put their record and file locks; a Windows lock on the bytes
// themselves would also keep paytrans's own other handles from reading them.
// Returns false while another holds a conflicting lock; true also where the
// file system keeps no locks at all (then there is none to respect).
bool TryLockContents(FileHandle& file);

// Takes the lock of a lock file open in `file`, one holder at a time.
// POSIX: flock. Windows: LockFileEx on its first byte. Returns false while
// another holds it.
bool TryLockWholeFile(FileHandle& file);

}  // namespace paytrans
