#include "startup/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <sys/file.h>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kLockNotOpened = PAYTRANS_TEXT("The lock file %1 could not be opened: %2");
constexpr const char* kAlreadyImporting = PAYTRANS_TEXT(
    "Another paytrans is already importing from %1. Wait until it has finished, then start paytrans "
    "again.");

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / "paytrans.lock";
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) throw Failure(Message::Of(kLockNotOpened, file.string(), std::strerror(errno)));
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    throw Failure(Message::Of(kAlreadyImporting, folder.string()));
  }
  return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
}

FolderLock::~FolderLock() { ::close(descriptor_); }

}  // namespace paytrans
