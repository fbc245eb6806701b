/*
 * Asks the linked client library for its master interface once.
 */
#include "firebird/fb_api.h"

namespace paytrans {

Firebird::IMaster* FbMaster() {
  static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
  return master;
}

}  // namespace paytrans
