/*
 * Replaces a file by writing a temporary one beside it, flushing it and renaming it over the
 * target, so that the target name does not lead to half-written contents. The rename that works
 * over open files is tried first, then MoveFileExW. ReplacesFilesHeldOpen tries that first way out
 * on probe files in a folder.
 */
#include "platform/durable_replacement.h"

#include <windows.h>

#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_handle.h"
#include "platform/file_privacy.h"
#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

FileHandle CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    // Beside the target, because a rename cannot cross volumes.
    temporary =
        target.parent_path() / (L"." + target.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
    std::error_code error;
    FileHandle file = FileHandle::CreateNew(temporary, error);
    if (!error) return file;
    // Only a name already taken is worth another number; other errors, or the 101st taken name,
    // are thrown.
    if (error != std::errc::file_exists || attempt >= 100) throw std::system_error(error);
  }
}

// FileRenameInfoEx, which mingw-w64's headers declare only for a
// _WIN32_WINNT no real version has.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames the open `file` to `target` as POSIX renames, replacing `target`
// also while other programs hold it open (those that let it be deleted, as
// paytrans's own handles do), which MoveFileExW refuses. Windows 10 1709 and
// later; false where the system cannot.
bool RenameOverOpenFile(const FileHandle& file, const std::filesystem::path& target) {
  const std::wstring name = target.wstring();
  // The struct already has room for one character of the name, so the buffer is at least as long
  // as needed.
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  info->RootDirectory = nullptr;
  // Counted in bytes without a terminator: 5 characters give 10.
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
  return ::SetFileInformationByHandle(file.Get(), kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size()));
}

}  // namespace

void ReplaceDurably(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                    NewFileAccess access) {
  std::filesystem::path temporary;
  FileHandle file = CreateTemporary(target, temporary);
  try {
    // Done before any content is written, so the contents are not exposed under wider permissions.
    if (access == NewFileAccess::kOwnerOnly) MakeOwnerOnly(temporary);
    for (std::string_view part : parts) file.Write(part);
    // Must come before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    file.Flush();
    // Once this succeeds the target is replaced, even if the flush or close after it throws; the
    // temporary name is gone by then, so the deletion in the handler finds nothing.
    if (RenameOverOpenFile(file, target)) {
      file.Flush();  // the rename too
      file.Close();
      return;
    }
    file.Close();
    // Write-through makes the call return only after the move has reached the disk.
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw std::system_error(LastWindowsError(target.c_str()));
  } catch (...) {
    ::DeleteFileW(temporary.c_str());
    throw;
  }
}

// Leaves no probe files behind in the ordinary case; any failure on the way counts as false.
bool ReplacesFilesHeldOpen(const std::filesystem::path& folder) {
  const auto held = folder / L".paytrans-probe";
  std::filesystem::path replacing;
  std::error_code error;
  bool replaced = false;
  {
    // Stays open during the rename, which is the very case being tested; the block closes it
    // before the files are deleted.
    const FileHandle old = FileHandle::OpenOrCreate(held, error);
    if (error) return false;
    try {
      const FileHandle file = CreateTemporary(held, replacing);
      replaced = RenameOverOpenFile(file, held);
    } catch (const std::system_error&) {
    }
  }
  ::DeleteFileW(held.c_str());
  // After a successful rename this name no longer exists and the call does nothing.
  if (!replacing.empty()) ::DeleteFileW(replacing.c_str());
  return replaced;
}

// Nothing is left to do here, since ReplaceDurably flushes the rename itself.
void FlushFolder(const std::filesystem::path&) {}

}  // namespace paytrans
