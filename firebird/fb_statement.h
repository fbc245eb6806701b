#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "firebird/fb_api.h"
#include "firebird/fb_field.h"

namespace paytrans {

class FbConnection;
class FbTransaction;

// How many round trips to a server this process has asked for through
// FbStatement: one per statement execution and per cursor open, and one per
// batch of a cursor's rows (about 32 KB of them, as the server sends them);
// for the engine in this process, the same count of calls.
std::uint64_t FbRoundTrips();

// A statement prepared once and executed many times in one transaction
// object. Parameters are converted into the types the engine describes them
// with (see WriteField), but for a BLOB SUB_TYPE TEXT parameter, which takes
// a text of up to 4096 bytes in Windows-1251 that the engine stores as the
// BLOB: `INSERT INTO T VALUES (?, ...)` with one parameter per column fills a
// row by position. The connection and the transaction object must outlive
// the statement.
class FbStatement {
 public:
  // Prepares `sql` (dialect 3); throws Failure with the engine's message, as
  // in "... Table unknown ...".
  FbStatement(FbConnection& connection, FbTransaction& transaction, const std::string& sql);
  ~FbStatement();
  FbStatement(const FbStatement&) = delete;
  FbStatement& operator=(const FbStatement&) = delete;

  // For tests: runs the statement with one value per parameter, ignoring any
  // result. Throws Failure when a value does not convert or the engine
  // refuses. The program's INSERTs go through EncodeParams and ExecuteEncoded.
  void Execute(const std::vector<Value>& params);

  // The parameters converted into `message`, resized to MessageLength(): the
  // engine's message as Execute would send it. A buffer that held an earlier
  // message of any statement may be given again, so that rows reuse their
  // memory. Throws Failure when a value does not convert.
  void EncodeParams(const std::vector<Value>& params, std::vector<unsigned char>& message);

  // Runs a statement that yields no rows (an INSERT, say) with a message
  // from EncodeParams. Throws Failure when the engine refuses. Safe to call
  // from another thread than the one that encodes, one call at a time.
  void ExecuteEncoded(unsigned char* message);

  // Runs a statement that yields no rows, as Execute does, with the
  // parameters at `blobs`' positions (0-based; their values in `params` are
  // not used) each a binary BLOB of those bytes, written first in the
  // statement's transaction. Throws Failure when the engine refuses.
  void ExecuteWithBlobs(const std::vector<Value>& params,
                        const std::vector<std::pair<std::size_t, std::string_view>>& blobs);

  // The bytes of the BLOB in output column `column` (0-based) of the first
  // row the statement yields; nullopt when it yields no row, an empty text
  // for a NULL. Throws Failure when the column is not a BLOB.
  std::optional<std::string> FetchFirstBlob(const std::vector<Value>& params, std::size_t column);

  // The first row the statement yields, or nullopt when it yields none.
  std::optional<std::vector<Value>> FetchFirst(const std::vector<Value>& params);

  // Calls `visit` for each row in turn until it returns false or the rows end.
  void ForEachRow(const std::vector<Value>& params, const std::function<bool(const std::vector<Value>&)>& visit);

  // For tests: the number of parameters.
  std::size_t ParamCount() const { return params_.size(); }
  // The bytes of the parameters' message that EncodeParams gives.
  std::size_t MessageLength() const { return inBuffer_.size(); }
  // How the engine describes a parameter, 0-based.
  const FbField& Param(std::size_t param) const { return params_.at(param); }
  // How the engine describes every parameter, in order.
  const std::vector<FbField>& Params() const { return params_; }
  // For tests: the number of output columns.
  std::size_t ColumnCount() const { return columns_.size(); }
  // For tests: the name (alias) of an output column, 0-based.
  const std::string& ColumnName(std::size_t column) const { return columns_.at(column).name; }

 private:
  void Bind(const std::vector<Value>& params, unsigned char* message);
  void ReadRow(std::vector<Value>& row) const;
  FbRef<Firebird::IResultSet> OpenCursor();

  FbConnection& connection_;
  FbTransaction& transaction_;
  FbStatus status_;
  FbRef<Firebird::IStatement> statement_;
  FbRef<Firebird::IMessageMetadata> inMetadata_;
  FbRef<Firebird::IMessageMetadata> outMetadata_;
  std::vector<FbField> params_;
  std::vector<FbField> columns_;
  std::vector<unsigned char> inBuffer_;
  std::vector<unsigned char> outBuffer_;
  bool yieldsCursor_ = false;
};

}  // namespace paytrans
