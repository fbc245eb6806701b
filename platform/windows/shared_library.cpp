#include "platform/shared_library.h"

#include <windows.h>

#include "platform/utf8_path.h"
#include "platform/windows/system_error.h"

namespace paytrans {

void* LibrarySymbol(const std::string& library, const char* symbol, std::string& error) {
  HMODULE loaded = ::LoadLibraryW(PathFromUtf8(library).c_str());
  if (loaded == nullptr) {
    error = library + ": " + LastWindowsError().message();
    return nullptr;
  }
  FARPROC address = ::GetProcAddress(loaded, symbol);
  if (address == nullptr) error = library + " has no " + symbol + ": " + LastWindowsError().message();
  return reinterpret_cast<void*>(address);
}

}  // namespace paytrans
