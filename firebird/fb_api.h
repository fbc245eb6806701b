#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <firebird/Interface.h>

#include "base/failure.h"

namespace paytrans {

// The client library's one master interface; it lives as long as the process.
// Linked with the client library on POSIX (fb_master_linked.cpp); on Windows
// fbclient.dll is loaded when it is first asked for (fb_master_loaded.cpp),
// and a client that cannot be loaded throws Failure "The Firebird client
// fbclient.dll could not be loaded: <why>".
Firebird::IMaster* FbMaster();

// The text the engine gives for an error, its lines joined with spaces, as in
// "Dynamic SQL Error -SQL error code = -204 -Table unknown -NOSUCH -At line 1,
// column 15".
std::string FbMessage(const Firebird::FbException& error);

// The engine's error codes for an error (isc_... values), the main one first.
std::vector<std::intptr_t> FbErrorCodes(const Firebird::FbException& error);

// A failure the engine reported: its text (see FbMessage), and its codes for
// callers that tell errors apart and say what to do.
class DatabaseFailure : public Failure {
 public:
  DatabaseFailure(std::string text, std::vector<std::intptr_t> codes)
      : Failure(Message(std::move(text))), codes_(std::move(codes)) {}

  const std::vector<std::intptr_t>& Codes() const { return codes_; }
  bool Has(std::intptr_t code) const {
    for (const std::intptr_t c : codes_)
      if (c == code) return true;
    return false;
  }

 private:
  std::vector<std::intptr_t> codes_;
};

// SQL text for the engine: the connection speaks Windows-1251, so literals
// and names in the text are encoded into it. Throws Failure when the text
// holds a character that Windows-1251 cannot represent.
std::string FbSqlText(const std::string& sql);

// Owns one reference to a Firebird interface and releases it when it goes.
// Interfaces whose closing call may fail (detach, commit, free) are closed by
// their owners first; release() then only drops what is left.
template <typename T>
class FbRef {
 public:
  FbRef() = default;
  explicit FbRef(T* p) : p_(p) {}
  ~FbRef() { Reset(); }
  FbRef(FbRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  FbRef& operator=(FbRef&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  FbRef(const FbRef&) = delete;
  FbRef& operator=(const FbRef&) = delete;

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Gives up ownership without releasing; used after a call that already
  // released the interface on success (commit, detach, free).
  void Forget() { p_ = nullptr; }
  void Reset() {
    if (p_) std::exchange(p_, nullptr)->release();
  }

 private:
  T* p_ = nullptr;
};

// A status object for the OO API calls of one owner: it throws FbException
// on error and is passed as `&status`.
class FbStatus : public Firebird::ThrowStatusWrapper {
 public:
  FbStatus() : Firebird::ThrowStatusWrapper(FbMaster()->getStatus()) {}
  ~FbStatus() { dispose(); }
  FbStatus(const FbStatus&) = delete;
  FbStatus& operator=(const FbStatus&) = delete;
};

// Runs `call`, turning an engine error into DatabaseFailure.
template <typename F>
decltype(auto) FbCall(F&& call) {
  try {
    return std::forward<F>(call)();
  } catch (const Firebird::FbException& error) {
    throw DatabaseFailure(FbMessage(error), FbErrorCodes(error));
  }
}

}  // namespace paytrans
