/*
 * Loads the client library at run time and calls its entry point for the master interface.
 */
#include "firebird/fb_api.h"
#include "firebird/fb_client_loading.h"
#include "platform/windows/program_folder.h"

namespace paytrans {

namespace {

Firebird::IMaster* LoadMaster() {
  const FbClientEntry client = LoadFbClient(ProgramFolder(), FbInstancesEntry{});
  return reinterpret_cast<Firebird::IMaster* (*)()>(client.get_master_interface)();
}

}  // namespace

Firebird::IMaster* FbMaster() {
  // A load that throws leaves this unset, so the next call tries again.
  static Firebird::IMaster* const master = LoadMaster();
  return master;
}

}  // namespace paytrans
