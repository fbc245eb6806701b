/*
 * Loads a library and looks up one symbol, with failures of either step ending in the same error
 * text.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace paytrans {

void* LibrarySymbol(const std::string& library, const char* symbol, std::string& error) {
  void* loaded = ::dlopen(library.c_str(), RTLD_NOW);
  void* address = loaded ? ::dlsym(loaded, symbol) : nullptr;
  if (address == nullptr) {
    // When loading failed dlsym is not called, so this message is still dlopen's.
    const char* why = ::dlerror();
    error = why ? why : library + " has no " + symbol;
  }
  return address;
}

}  // namespace paytrans
