#include "platform/durable_replacement.h"

#include <windows.h>

#include <random>
#include <string>
#include <system_error>

#include "platform/file_handle.h"

namespace paytrans {

namespace {

FileHandle CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    temporary = target.parent_path() /
                (L"." + target.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
    std::error_code error;
    FileHandle file = FileHandle::CreateNew(temporary, error);
    if (!error) return file;
    if (error != std::errc::file_exists || attempt >= 100) throw std::system_error(error);
  }
}

}  // namespace

void ReplaceDurably(const std::filesystem::path& target, std::initializer_list<std::string_view> parts) {
  std::filesystem::path temporary;
  FileHandle file = CreateTemporary(target, temporary);
  try {
    for (std::string_view part : parts) file.Write(part);
    file.Flush();
    file.Close();
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
  } catch (...) {
    ::DeleteFileW(temporary.c_str());
    throw;
  }
}

void FlushFolder(const std::filesystem::path&) {}

}  // namespace paytrans
