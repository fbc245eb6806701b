#include "startup/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <sys/file.h>

#include "base/failure.h"

namespace paytrans {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / "paytrans.lock";
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) throw Failure("The lock file " + file.string() + " could not be opened: " + std::strerror(errno));
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    throw Failure("Another paytrans is already importing from " + folder.string() +
                  ". Wait until it has finished, then start paytrans again.");
  }
  return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
}

FolderLock::~FolderLock() { ::close(descriptor_); }

}  // namespace paytrans
