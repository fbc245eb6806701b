#include "startup/folder_lock.h"

#include "base/failure.h"
#include "platform/file_lock.h"

namespace paytrans {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / "paytrans.lock";
  std::error_code error;
  FileHandle lockFile = FileHandle::OpenOrCreate(file, error);
  if (error) throw Failure("The lock file " + file.string() + " could not be opened: " + SystemMessage(error));
  if (!TryLockWholeFile(lockFile))
    throw Failure("Another paytrans is already importing from " + folder.string() +
                  ". Wait until it has finished, then start paytrans again.");
  return std::unique_ptr<FolderLock>(new FolderLock(std::move(lockFile)));
}

FolderLock::~FolderLock() = default;

}  // namespace paytrans
