/*
 * Judges a file by its attributes, read through an open handle, so one that cannot be opened for
 * reading gives nothing, not false.
 */
#include "platform/writable_file.h"

#include <windows.h>

#include "platform/file_handle.h"

namespace paytrans {

std::optional<bool> MayWriteFile(const std::filesystem::path& file) {
  std::error_code error;
  const FileHandle open = FileHandle::Open(file, FileHandle::Access::kRead, error);
  if (error) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(open.Get(), &info)) return std::nullopt;
  // A directory can carry the read-only attribute too, so it is ruled out first.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::optional<std::string> FileOwnerName(const std::filesystem::path&) { return std::nullopt; }

}  // namespace paytrans
