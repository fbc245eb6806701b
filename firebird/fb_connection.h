#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "firebird/fb_api.h"

namespace paytrans {

// Where the target database is and who logs in. `database` is a plain file
// path for the engine inside this process, or "host:path" / "host/port:path"
// for a server. All three are UTF-8, and reach the client as such, so a
// database under a Cyrillic folder is found.
struct ConnectionParams {
  std::string database;
  std::string user;
  std::string password;
  // How long a database server may take to accept the connection, in
  // seconds (isc_dpb_connect_timeout); 0 leaves the client's own limit
  // (firebird.conf ConnectionTimeout, 180 s). The embedded engine waits for
  // no network and ignores it.
  int connectTimeout = 0;
};

// One attachment to the target database. Texts cross it in Windows-1251
// (lc_ctype WIN1251). Transactions and statements made on it must go before
// it does.
class FbConnection {
 public:
  // Attaches with the given login; never asks for anything. Throws Failure
  // with the engine's message when the file is missing, the server cannot be
  // reached or the login is refused; the password appears in no message.
  static std::unique_ptr<FbConnection> Open(const ConnectionParams& params);

  // Creates an empty database file, dialect 3, default character set WIN1251,
  // page size 8192, owned by `user`. Forced writes may be turned off for
  // scratch databases. Throws Failure with the engine's message.
  static void CreateDatabase(const std::filesystem::path& file, const std::string& user, bool forcedWrites = true);

  // Detaches; an error while detaching is dropped.
  ~FbConnection();
  FbConnection(const FbConnection&) = delete;
  FbConnection& operator=(const FbConnection&) = delete;

  // Runs a script of ';'-separated statements (see SplitSqlScript) in one
  // transaction, committed at the end; each DDL statement is committed as it
  // runs so that the statements after it can use what it made. On an error
  // the uncommitted rest is rolled back and Failure carries the engine's
  // message.
  void ExecuteScript(const std::string& sql);

  // For tests: whether a table or view of that name (as stored: unquoted names
  // are upper case) exists.
  bool TableExists(const std::string& table);

  // Throws Failure with the engine's message ("... Table unknown ...") when
  // `SELECT * FROM <table>` cannot be prepared.
  void CheckTable(const std::string& table);

  // The connection string it was opened with (ConnectionParams::database).
  const std::string& Database() const { return database_; }

  // The attachment, for the transactions and statements made on it.
  Firebird::IAttachment* Attachment() const { return attachment_.Get(); }

 private:
  // Only Open makes connections.
  struct Token {
    explicit Token() = default;
  };

 public:
  FbConnection(Token, FbRef<Firebird::IProvider> provider, FbRef<Firebird::IAttachment> attachment);

 private:
  FbRef<Firebird::IProvider> provider_;
  FbRef<Firebird::IAttachment> attachment_;
  std::string database_;
};

}  // namespace paytrans
