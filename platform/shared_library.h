#pragma once

#include <string>

namespace paytrans {

// The address of `symbol` in the shared library `library` (a file name,
// looked for where the system looks for libraries, or a full path), which is
// loaded once and stays for the life of the process. Nothing (nullptr), with
// `error` saying why, when the library or the symbol is not found. POSIX:
// dlopen and dlsym. Windows: GetProcAddress after LoadLibraryW, or for a full
// path LoadLibraryExW, which takes the DLLs the library needs from its own
// folder first.
void* LibrarySymbol(const std::string& library, const char* symbol, std::string& error);

}  // namespace paytrans
