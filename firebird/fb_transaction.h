#pragma once

#include <cstdint>

#include "firebird/fb_api.h"

namespace paytrans {

class FbConnection;

// The transactions the program uses.
enum class TransactionKind {
  // A stable snapshot for reading: concurrency, read only, no wait.
  kReadSnapshot,
  // For writing: read committed (record versions), read write, no wait, so a
  // row that another transaction holds fails at once instead of waiting.
  kWriteNoWait,
};

// One transaction on a connection, started when made. The connection must
// outlive it.
class FbTransaction {
 public:
  // Starts a transaction of `kind`; throws Failure with the engine's message.
  FbTransaction(FbConnection& connection, TransactionKind kind);
  // Rolls back if still open; an error while doing so is dropped.
  ~FbTransaction();
  FbTransaction(const FbTransaction&) = delete;
  FbTransaction& operator=(const FbTransaction&) = delete;

  // Commit ends the transaction; Start begins a new one of the same kind, so
  // that statements prepared on this object keep working. Each throws Failure
  // with the engine's message.
  void Commit();
  void Start();

  // For tests: ends the transaction, undoing its changes; Start begins a new
  // one. Throws Failure with the engine's message. The program undoes a
  // transaction by destroying the object.
  void Rollback();

  // The engine's number of the open transaction, unique within the database:
  // the rows it writes carry it as their RDB$RECORD_VERSION until changed.
  // Throws Failure when none is open or the engine does not say.
  std::int64_t Number() const;

  // The open transaction; throws Failure when none is open.
  Firebird::ITransaction* Handle() const;

 private:
  FbConnection& connection_;
  TransactionKind kind_;
  FbStatus status_;
  FbRef<Firebird::ITransaction> transaction_;
};

}  // namespace paytrans
