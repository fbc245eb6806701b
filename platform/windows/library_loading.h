#pragma once

#include <windows.h>

#include <string>

namespace paytrans {

// What became of looking up a symbol in a DLL.
struct LibraryLookup {
  void* address = nullptr;      // the symbol; nullptr when not had
  DWORD error = ERROR_SUCCESS;  // why the DLL did not load (GetLastError), ERROR_SUCCESS when it did
  bool fileMissing = false;     // the DLL itself is not there (for a bare name: not on the search path)
};

// Loads `library` (UTF-8; a full path is loaded with the DLLs it needs taken
// from its own folder first, a bare name looked for on the system's search
// path) and looks up `symbol` in it. A DLL that loads stays for the life of
// the process. `fileMissing` tells a DLL not found from one found that
// Windows refused (not a 64-bit DLL, a DLL it needs missing: for a full path
// ERROR_MOD_NOT_FOUND then means the latter).
LibraryLookup LookUpLibrarySymbol(const std::string& library, const char* symbol);

// Windows' text for a DLL that did not load, its "%1" filled with the DLL's
// name.
std::string LibraryLoadMessage(const std::string& library, DWORD error);

}  // namespace paytrans
