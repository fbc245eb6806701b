/*
 * Loads a DLL and finds a symbol in it. LookUpLibrarySymbol does the work and keeps the reason for
 * a failure; LibrarySymbol turns that result into a plain pointer and an error text.
 */
#include "platform/shared_library.h"

#include <windows.h>

#include "platform/utf8_path.h"
#include "platform/windows/library_loading.h"
#include "platform/windows/system_error.h"

namespace paytrans {

LibraryLookup LookUpLibrarySymbol(const std::string& library, const char* symbol) {
  const std::filesystem::path path = PathFromUtf8(library);
  LibraryLookup lookup;
  const HMODULE loaded =
      path.is_absolute()
          ? ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)
          : ::LoadLibraryW(path.c_str());
  if (loaded == nullptr) {
    // Read at once, because GetFileAttributesW below may replace the last error.
    lookup.error = ::GetLastError();
    lookup.fileMissing = path.is_absolute() ? ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
                                            : lookup.error == ERROR_MOD_NOT_FOUND;
    return lookup;
  }
  // A symbol that is not there leaves `address` null and `error` at ERROR_SUCCESS; LibrarySymbol
  // tells it from a failed load by that pair.
  lookup.address = reinterpret_cast<void*>(::GetProcAddress(loaded, symbol));
  return lookup;
}

std::string LibraryLoadMessage(const std::string& library, DWORD error) {
  std::string text = WindowsMessage(error);
  std::string name = Utf8FromPath(PathFromUtf8(library).filename());
  if (name.empty()) name = library;
  // The search goes on behind the inserted name, so a name that itself contains "%1" does not keep
  // the loop running.
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + name.size()))
    text.replace(at, 2, name);
  return text;
}

void* LibrarySymbol(const std::string& library, const char* symbol, std::string& error) {
  const LibraryLookup lookup = LookUpLibrarySymbol(library, symbol);
  if (lookup.error != ERROR_SUCCESS)
    error = library + ": " + LibraryLoadMessage(library, lookup.error);
  else if (lookup.address == nullptr)
    error = library + " has no " + symbol;
  return lookup.address;
}

}  // namespace paytrans
