#include "firebird/fb_api.h"
#include "platform/shared_library.h"

namespace paytrans {

namespace {

constexpr const char* kClientNotLoaded = PAYTRANS_TEXT("The Firebird client fbclient.dll could not be loaded: %1");

Firebird::IMaster* LoadMaster() {
  std::string error;
  void* const address = LibrarySymbol("fbclient.dll", "fb_get_master_interface", error);
  if (address == nullptr) throw Failure(Message::Of(kClientNotLoaded, error));
  return reinterpret_cast<Firebird::IMaster* (*)()>(address)();
}

}  // namespace

Firebird::IMaster* FbMaster() {
  static Firebird::IMaster* const master = LoadMaster();
  return master;
}

}  // namespace paytrans
