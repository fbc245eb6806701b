#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace paytrans::test_support {

// A TCP listener on 127.0.0.1 that accepts every connection and never
// answers, as a machine whose database server hangs does. Keeps the
// connections open until it goes.
class SilentListener {
 public:
  // Listens on a free port; throws std::runtime_error when it cannot.
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  int Port() const { return port_; }
  // A Firebird connection string through this listener.
  std::string DatabaseAddress() const { return "127.0.0.1/" + std::to_string(port_) + ":/data/tolm.fdb"; }
  // How many connections it has accepted so far.
  int Accepted() const { return accepted_.load(); }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::vector<int> connections_;  // the accepting thread's
  std::thread accepting_;
};

}  // namespace paytrans::test_support
