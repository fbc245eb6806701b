#include "firebird/fb_api.h"
#include "platform/shared_library.h"

namespace paytrans {

namespace {

Firebird::IMaster* LoadMaster() {
  std::string error;
  void* const address = LibrarySymbol("fbclient.dll", "fb_get_master_interface", error);
  if (address == nullptr) throw Failure("The Firebird client fbclient.dll could not be loaded: " + error);
  return reinterpret_cast<Firebird::IMaster* (*)()>(address)();
}

}  // namespace

Firebird::IMaster* FbMaster() {
  static Firebird::IMaster* const master = LoadMaster();
  return master;
}

}  // namespace paytrans
