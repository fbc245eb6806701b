/*
 * Finds the folder of the running executable, asking for its path with a buffer that doubles until
 * the path fits.
 */
#include "platform/windows/program_folder.h"

#include <windows.h>

#include <filesystem>

#include "platform/utf8_path.h"

namespace paytrans {

std::string ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer's size means that the path was cut off.
    if (length < name.size()) {
      name.resize(length);
      return Utf8FromPath(std::filesystem::path(name).parent_path());
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace paytrans
