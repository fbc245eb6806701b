#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "firebird/fb_connection.h"

namespace paytrans::test_support {

// The private Firebird server on 127.0.0.1 that tests/support/firebird_server.sh
// starts as a CTest fixture.
struct LoopbackServer {
  int port = 0;
  std::string password;  // SYSDBA's
  std::filesystem::path folder;

  // The connection string for a database file through this server.
  std::string DatabaseAddress(const std::filesystem::path& file) const;
  // SYSDBA's login to a database file through this server.
  ConnectionParams Params(const std::filesystem::path& file) const;
};

// The running server as its state file describes it; nullopt when there is
// no state file (the tests were started outside CTest).
std::optional<LoopbackServer> FindLoopbackServer();

// Where the fixture writes its state file.
std::filesystem::path LoopbackServerStateFile();

}  // namespace paytrans::test_support
