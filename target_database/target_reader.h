#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"

namespace paytrans {

// Reads the target database for one run, in one snapshot transaction, so
// that every read of the run sees the same state of the database. Each
// statement is prepared on first use and reused for the rest of the run.
// The connection must outlive the reader.
class TargetReader {
 public:
  // Starts the run's snapshot; throws Failure with the engine's message.
  explicit TargetReader(FbConnection& connection);

  // The statement for `sql`, prepared once in the snapshot.
  FbStatement& Statement(const std::string& sql);

  // The ID of the first row, in the table's ID order, of `table` whose NAME
  // equals `name` exactly (letter case counts); nullopt when there is none.
  // The ID may be Null. `table` is one of the program's own table names.
  std::optional<Value> FirstIdByName(const std::string& table, const std::string& name);

  // Program constant `constantIndex` of program `programIndex` (FUINTCONST):
  // true and `value` set when the row exists, false and `value` untouched
  // when it does not. An empty CONSTVALUE throws Failure
  // ("Invalid variant type conversion").
  bool ReadProgramConstant(std::int32_t programIndex, std::int32_t constantIndex, double& value);

  // The ID of the first ORGACCOUNT row, in ORGANIZATION order, whose FUID
  // equals `fuid`; nullopt when there is none.
  std::optional<Value> AccountIdByFuid(double fuid);

  // The highest ID of `table`; nullopt when the table is empty. `table` is
  // one of the program's own table names.
  std::optional<Value> HighestId(const std::string& table);

  // The record version (RDB$RECORD_VERSION: the number of the transaction
  // that wrote the row as it is now) of the row of `table` with this ID;
  // nullopt when there is no such row. `table` is one of the program's own
  // table names.
  std::optional<std::int64_t> RecordVersion(const std::string& table, double id);

  // Counts the rows of `table` with the given IDs: those whose record
  // version is `transaction`, and the others. Stops at the first written by
  // `transaction`.
  struct RowsWritten {
    std::size_t byTransaction = 0;
    std::size_t byOthers = 0;
  };
  RowsWritten RowsWrittenBy(const std::string& table, const std::vector<std::int64_t>& ids, std::int64_t transaction);

  // The moment the database was created (MON$DATABASE.MON$CREATION_DATE),
  // as text: a restored or another database shows another.
  std::string DatabaseCreated();

  // Whether MON$TRANSACTIONS lists the transaction `number` (one still open).
  bool TransactionActive(std::int64_t number);

  // Advances the generator G_SHARED by `count`; nothing when `count` is 0 or
  // negative. The engine never undoes a generator, whatever becomes of the
  // run.
  void AdvanceSharedGenerator(std::int32_t count);

 private:
  FbConnection& connection_;
  FbTransaction snapshot_;
  std::map<std::string, std::unique_ptr<FbStatement>> statements_;
};

}  // namespace paytrans
