#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "firebird/fb_connection.h"

namespace paytrans::test_support {

// A private Firebird server on 127.0.0.1 that a CTest fixture starts: the
// system's Firebird 3 (tests/support/firebird_server.sh), or a Firebird 4
// in a root of Debian's next release (tests/support/firebird4_server.sh).
struct LoopbackServer {
  int port = 0;
  std::string password;  // SYSDBA's
  std::filesystem::path folder;
  // The root the server runs in (chroot), empty for the system's: a file
  // the server reaches is under it, and the server names it without it.
  std::filesystem::path root;

  // The connection string for a database file through this server.
  std::string DatabaseAddress(const std::filesystem::path& file) const;
  // SYSDBA's login to a database file through this server.
  ConnectionParams Params(const std::filesystem::path& file) const;
};

// The running server as its state file describes it; nullopt when there is
// no state file (the tests were started outside CTest).
std::optional<LoopbackServer> FindLoopbackServer();
// The Firebird 4 server likewise; nullopt also when the tests run without
// its root (scripts/test makes it).
std::optional<LoopbackServer> FindFirebird4Server();

// Where the fixture writes its state file.
std::filesystem::path LoopbackServerStateFile();

// Copies the embedded database `file` into `server`'s folder of databases as
// `name`: gbak backs it up and restores it through the server, which writes
// it in its own on-disk structure (Firebird 4 opens no Firebird 3 file).
// Returns the copy's file, for DatabaseAddress. Throws std::runtime_error
// with gbak's output when either step fails.
std::filesystem::path RestoreThroughServer(const LoopbackServer& server, const std::filesystem::path& file,
                                           const std::string& name);

}  // namespace paytrans::test_support
