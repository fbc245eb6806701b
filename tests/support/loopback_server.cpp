/*
 * Finds the test servers through their state files and puts databases on them. The key=value lines
 * of such a file become a server description, from which the addresses and logins are made. A copy
 * takes two gbak runs: a backup into a temporary folder, then a restore through the server's
 * address. The second run gets its password from this process's environment, so no other thread
 * should use the environment meanwhile.
 */
#include "tests/support/loopback_server.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

namespace {

std::optional<LoopbackServer> ReadState(const std::filesystem::path& stateFile) {
  std::ifstream in(stateFile);
  if (!in) return std::nullopt;
  LoopbackServer server;
  for (std::string line; std::getline(in, line);) {
    // The line is split at its first "=", so a value may hold more of them: "password=a=b" gives
    // "a=b".
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "port") server.port = std::stoi(value);
    if (key == "password") server.password = value;
    if (key == "folder") server.folder = value;
    if (key == "root") server.root = value;
  }
  // A missing file means no server, but one without a port or password is an error, so that the
  // tests do not pass over a broken fixture in silence.
  if (server.port == 0 || server.password.empty())
    throw std::runtime_error("incomplete server state in " + stateFile.string());
  return server;
}

// Runs `command` through the shell; its output when it fails.
void RunOrThrow(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  if (::pclose(pipe) != 0) throw std::runtime_error(command + " failed: " + output);
}

// Makes one shell word of the text. A single quote inside it closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string LoopbackServer::DatabaseAddress(const std::filesystem::path& file) const {
  // With root /r, the file /r/db/a.fdb becomes /db/a.fdb, its name as the server sees it.
  const std::string path = root.empty() ? file.string() : "/" + file.lexically_relative(root).string();
  return "127.0.0.1/" + std::to_string(port) + ":" + path;
}

ConnectionParams LoopbackServer::Params(const std::filesystem::path& file) const {
  return ConnectionParams{DatabaseAddress(file), "SYSDBA", password};
}

std::filesystem::path LoopbackServerStateFile() { return PAYTRANS_SERVER_STATE; }

std::optional<LoopbackServer> FindLoopbackServer() { return ReadState(LoopbackServerStateFile()); }

std::optional<LoopbackServer> FindFirebird4Server() { return ReadState(PAYTRANS_FIREBIRD4_STATE); }

std::filesystem::path RestoreThroughServer(const LoopbackServer& server, const std::filesystem::path& file,
                                           const std::string& name) {
  const TempDir dir;
  const std::string backup = (dir / "copy.fbk").string();
  // relative_path() drops the leading slash, since joining an absolute path would discard the
  // root: /r and /db give /r/db.
  const std::filesystem::path copy = server.root / server.folder.relative_path() / name;
  RunOrThrow("gbak -b -g -user SYSDBA " + Quoted(file.string()) + " " + Quoted(backup));
  // The password goes through the environment, not the command line that
  // every user's ps shows.
  ::setenv("ISC_PASSWORD", server.password.c_str(), 1);
  // A failed restore must clear the password too, or programs started later would inherit it.
  try {
    RunOrThrow("gbak -c -user SYSDBA " + Quoted(backup) + " " + Quoted(server.DatabaseAddress(copy)));
  } catch (...) {
    ::unsetenv("ISC_PASSWORD");
    throw;
  }
  ::unsetenv("ISC_PASSWORD");
  return copy;
}

}  // namespace paytrans::test_support
