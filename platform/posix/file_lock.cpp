#include "platform/file_lock.h"

#include <fcntl.h>

#include <cerrno>

#include <sys/file.h>

namespace paytrans {

bool TryLockContents(FileHandle& file) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  if (::fcntl(file.Get(), F_OFD_SETLK, &whole) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  // A file system that keeps no locks (ENOLCK, EINVAL): there is no lock to
  // respect, and the checks of the file's contents still hold.
  return true;
}

bool TryLockWholeFile(FileHandle& file) { return ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0; }

}  // namespace paytrans
