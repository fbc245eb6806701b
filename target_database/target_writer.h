#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/value.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "firebird/statement_queue.h"
#include "target_database/given_rows.h"
#include "target_database/row_refusal.h"

namespace paytrans {

// How the writer hands rows to the engine.
enum class AppendForm {
  kAsFastest,         // blocks through a server, one INSERT a row in-process
  kOneRowAStatement,  // one INSERT a row
  kBlocks,            // EXECUTE BLOCKs of several rows where the table allows
};

// Appends the rows of one run to the target database in one transaction
// that never waits on a lock: nothing of the run is visible to others, or
// kept, until Commit(). Going away without Commit() undoes every row. The
// rows reach the engine in the order given, on a thread of the writer's own,
// while the caller works out the next ones. Through a server each statement
// is a round trip, so there the rows go kRowsPerBlock at a time in one
// EXECUTE BLOCK (one INSERT a row inside it), with the NULLs and zeros that
// all of them have in a column as literals; the engine in this process
// takes one INSERT a row as fast. The connection must outlive the writer.
class TargetWriter {
 public:
  explicit TargetWriter(FbConnection& connection, AppendForm form = AppendForm::kAsFastest);

  // Rows in one EXECUTE BLOCK, fewer when their parameters or the block's
  // text would grow too large.
  static constexpr std::size_t kRowsPerBlock = 20;

  // Appends one row to `table`, the i-th value going to the i-th column in
  // the table's own column order; columns after the last value get nothing.
  // A value a column cannot take or a table with fewer columns than values
  // throws Failure here, once the rows given before are in (a refusal of
  // one of them is thrown instead). A row the database refuses (a duplicate
  // key, a lock conflict) throws Failure with the database's message from a
  // later AppendRecord, from Finish or from Commit, and no later row is
  // appended; the message is the one the engine gives for that row alone,
  // in whatever form the rows went. With an `origin`, either message names
  // the table, the row's origin and, when known, the column by its name and
  // position (RowRefusal), and keeps the engine's own text; without one, a
  // refusal is the engine's message alone. `table` is one of the
  // program's own table names.
  void AppendRecord(const std::string& table, std::vector<Value> values, RowOrigin origin = {});

  // Waits until every row given has been appended; throws the refusal of a
  // row, if any.
  void Finish();

  // Finishes, then makes every appended row permanent at once.
  void Commit();

  // The writer's transaction, for the run's own statements (its row in
  // PAYTRANS_RUN): only between Finish() and Commit(), when no row of the
  // writer's is with the engine.
  FbTransaction& Transaction() { return transaction_; }

  // The engine's number of the writer's transaction (FbTransaction::Number),
  // which the rows it appends carry as their record version.
  std::int64_t TransactionNumber() const { return transactionNumber_; }

 private:
  // The inserts of one table for rows of one length: a row whose NULLs and
  // zeros sit where an earlier row's did reuses that row's statement, which
  // carries them in its text, so that the engine takes only the other values
  // as parameters. Every parameter costs the engine a conversion per row.
  struct TableInserts {
    std::vector<std::string> names;           // the first values.size() column names
    std::vector<std::string> columns;         // the same, quoted
    std::unique_ptr<FbStatement> everyValue;  // one parameter per column
    std::map<std::string, std::unique_ptr<FbStatement>> byShape;
    // The rows of `block` at once, every value a parameter; none when the
    // writer appends one row a statement or the table's columns do not allow.
    std::unique_ptr<FbStatement> block;
    // As many rows at once, with the literals of a shape that every row of
    // the block has; none where the engine did not take the block.
    std::map<std::string, std::unique_ptr<FbStatement>> blockByShape;
    std::size_t rowsPerBlock = 0;
    std::string table;
  };

  // The rows whose refusal may still come back: those waiting in the queue
  // or in a block, and the block with the engine, never more than this.
  static constexpr std::size_t kKeptRows = 2 * StatementQueue::kCapacity + 4 * kRowsPerBlock;

  void Append(const std::string& table, std::vector<Value> values, RowOrigin origin);
  [[noreturn]] void ThrowRefusal(const RowRefused& refusal) const;
  TableInserts& Inserts(const std::string& table, std::size_t valueCount);
  FbStatement& StatementFor(const std::string& table, TableInserts& inserts, const std::string& shape);
  void PrepareBlock(const std::string& table, TableInserts& inserts);
  void AppendToBlock(TableInserts& inserts, std::vector<unsigned char> message, std::size_t tag, std::string shape);
  FbStatement& BlockFor(TableInserts& inserts, const std::string& shape);
  void FlushBlock();
  bool UsesBlocks();
  std::vector<std::string> ColumnNames(const std::string& table);

  FbConnection& connection_;
  AppendForm form_;
  FbTransaction transaction_;
  std::int64_t transactionNumber_;
  std::map<std::pair<std::string, std::size_t>, TableInserts> inserts_;
  TableInserts* lastInserts_ = nullptr;  // the inserts of the last row given
  std::string shape_;                    // room for the shape of the row being given
  GivenRows given_;                      // the last kKeptRows rows given
  // The rows waiting to fill a block: their table's inserts and each row's
  // message for that table's `everyValue`.
  TableInserts* pendingInserts_ = nullptr;
  std::vector<StatementQueue::Encoded> pendingRows_;
  std::vector<std::string> pendingShapes_;  // each pending row's shape
  StatementQueue queue_;                    // after the statements it runs, so that it stops first
};

}  // namespace paytrans
