#include "tests/support/loopback_server.h"

#include <fstream>
#include <stdexcept>

namespace paytrans::test_support {

std::string LoopbackServer::DatabaseAddress(const std::filesystem::path& file) const {
  return "127.0.0.1/" + std::to_string(port) + ":" + file.string();
}

ConnectionParams LoopbackServer::Params(const std::filesystem::path& file) const {
  return ConnectionParams{DatabaseAddress(file), "SYSDBA", password};
}

std::filesystem::path LoopbackServerStateFile() { return PAYTRANS_SERVER_STATE; }

std::optional<LoopbackServer> FindLoopbackServer() {
  std::ifstream in(LoopbackServerStateFile());
  if (!in) return std::nullopt;
  LoopbackServer server;
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "port") server.port = std::stoi(value);
    if (key == "password") server.password = value;
    if (key == "folder") server.folder = value;
  }
  if (server.port == 0 || server.password.empty())
    throw std::runtime_error("incomplete server state in " + LoopbackServerStateFile().string());
  return server;
}

}  // namespace paytrans::test_support
