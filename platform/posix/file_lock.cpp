/*
 * Takes locks that never wait, by two means: fcntl locks on the open file description for the
 * contents, and flock for the whole file, shared or exclusive. Judged turns a result into taken,
 * held by another, or an exception.
 */
#include "platform/file_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include <sys/file.h>
#include <sys/stat.h>

namespace paytrans {

namespace {

bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES || error == EWOULDBLOCK; }

// Start 0 with length 0 covers every byte to the end, however far the file grows. The zeroed
// struct matters as well: F_OFD_SETLK demands l_pid to be 0.
int LockAllBytes(FileHandle& file) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  return ::fcntl(file.Get(), F_OFD_SETLK, &whole);
}

LockTry Judged(int result) {
  if (result == 0) return LockTry::kTaken;
  const int error = errno;
  if (HeldByAnother(error)) return LockTry::kHeldByAnother;
  throw std::system_error(error, std::generic_category());
}

}  // namespace

// The ranges are not used here; the whole file is locked whatever they say.
LockTry TryLockContents(FileHandle& file, const std::vector<LockRange>&) { return Judged(LockAllBytes(file)); }

LockTry TryShareWholeFile(FileHandle& file) { return Judged(::flock(file.Get(), LOCK_SH | LOCK_NB)); }

void UnshareWholeFile(FileHandle& file) { ::flock(file.Get(), LOCK_UN); }

// Any failure gives false, not only a lock held by another.
bool TryLockWholeFile(FileHandle& file) { return ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0; }

// Tells whether `path` still leads to the open file, for instance after a rename put another in
// its place; device and inode number together identify a file.
bool IsFileAt(const FileHandle& file, const std::filesystem::path& path) {
  struct stat open {};
  struct stat named {};
  if (::fstat(file.Get(), &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace paytrans
