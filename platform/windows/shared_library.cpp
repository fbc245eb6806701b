#include "platform/shared_library.h"

#include <windows.h>

#include "platform/utf8_path.h"
#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

// A library named by its full path is loaded with the DLLs it needs taken
// from its own folder first (as a client installed in a folder of its own
// expects); a bare name is looked for on the system's search path.
HMODULE LoadNamed(const std::string& library) {
  const std::filesystem::path path = PathFromUtf8(library);
  if (path.is_absolute())
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  return ::LoadLibraryW(path.c_str());
}

}  // namespace

void* LibrarySymbol(const std::string& library, const char* symbol, std::string& error) {
  HMODULE loaded = LoadNamed(library);
  if (loaded == nullptr) {
    error = library + ": " + LastWindowsError().message();
    return nullptr;
  }
  FARPROC address = ::GetProcAddress(loaded, symbol);
  if (address == nullptr) error = library + " has no " + symbol + ": " + LastWindowsError().message();
  return reinterpret_cast<void*>(address);
}

}  // namespace paytrans
