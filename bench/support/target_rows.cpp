/*
 * Appends the same number of header and line rows to the target in two ways, so that their costs
 * can be compared. AppendThroughWriter sends each record from this process through TargetWriter,
 * while AppendInsideEngine sends one block of SQL that generates the rows in the engine. Both take
 * their first IDs from NextId, keep new line IDs above the new header IDs, and spread the lines
 * over the headers in turn. The value lists are matched to the table columns by position alone.
 */
#include "bench/support/target_rows.h"

#include <algorithm>
#include <array>

#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "target_database/target_layouts.h"
#include "target_database/target_writer.h"
#include "tests/support/sample_transfer_values.h"

namespace paytrans::bench {

namespace {

// One value per column, in column order, shaped like the run's rows: NULL
// where a payment order leaves the column empty. `:i` counts the rows.
constexpr auto kHeaderValues = std::to_array<const char*>({":h0 + :i",
                                                           "CAST(:i AS VARCHAR(10))",
                                                           "DATE '2026-12-15'",
                                                           "NULL",
                                                           "DATE '2026-12-14'",
                                                           "NULL",
                                                           "1234.56",
                                                           "1001",
                                                           "1500",
                                                           "2000",
                                                           "2",
                                                           "1",
                                                           "NULL",
                                                           "NULL",
                                                           "1",
                                                           "'Оплата по договору поставки, счёт-фактура'",
                                                           "5",
                                                           "1",
                                                           "5",
                                                           "CURRENT_TIMESTAMP",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "0",
                                                           "0",
                                                           "0",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "'НДС не облагается'",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL",
                                                           "NULL"});
// The INSERT names no columns, so it needs a value for every column of the table; this catches a
// lost or extra entry at compile time, but not two entries in the wrong order.
static_assert(kHeaderValues.size() == 42);
// Works like the header list, with :l0 as the first line ID. The header reference :h0 + MOD(:i,
// :hn) goes round the new headers: with three of them, rows 0 to 4 refer to h0, h0 + 1, h0 + 2, h0
// and h0 + 1.
constexpr auto kLineValues = std::to_array<const char*>({":l0 + :i",
                                                         "1500",
                                                         "2100",
                                                         "2200",
                                                         "2300",
                                                         "5000100",
                                                         "2400",
                                                         "0",
                                                         "0",
                                                         "2050",
                                                         "0",
                                                         "2",
                                                         "1",
                                                         "2",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "0",
                                                         "246.91",
                                                         "NULL",
                                                         "NULL",
                                                         "'Поставка товаров по договору'",
                                                         "1",
                                                         ":h0 + MOD(:i, :hn)",
                                                         "CURRENT_TIMESTAMP",
                                                         "NULL",
                                                         "NULL",
                                                         "NULL",
                                                         "NULL",
                                                         "NULL",
                                                         "NULL",
                                                         "NULL"});
// Must change together with the columns of FACIALFINDETAIL.
static_assert(kLineValues.size() == 41);

// Returns a piece of block body that inserts count rows, not a complete statement: the surrounding
// block must declare i and whatever variables the values name. It resets i first, so two loops can
// follow each other in one block, and a count of 0 inserts nothing.
template <std::size_t N>
std::string Loop(const char* table, const std::array<const char*, N>& values, const char* count) {
  std::string list;
  // Joins the expressions with commas, so ":h0 + :i" and "1" become ":h0 + :i, 1".
  for (const char* value : values) list += (list.empty() ? "" : ", ") + std::string(value);
  return std::string("  i = 0;\n  WHILE (i < ") + count + ") DO BEGIN\n    INSERT INTO " + table + " VALUES (" + list +
         ");\n    i = i + 1;\n  END\n";
}

// Gives 1 for an empty table and 1051 when the highest ID is 1050, as far as the given transaction
// can see. The table name is pasted into the SQL, so it must be a fixed name from the code.
std::int64_t NextId(FbConnection& connection, FbTransaction& transaction, const std::string& table) {
  FbStatement highest(connection, transaction, "SELECT COALESCE(MAX(ID), 0) + 1 FROM " + table);
  // An aggregate without GROUP BY yields exactly one row, even on an empty table, so there is a
  // row to dereference.
  return highest.FetchFirst({})->at(0).ToInteger();
}

}  // namespace

void AppendThroughWriter(FbConnection& connection, std::int64_t headers, std::int64_t lines) {
  std::int64_t firstHeader = 0, firstLine = 0;
  {
    // Used only to read the two starting IDs; the scope ends it before the writer is created.
    FbTransaction snapshot(connection, TransactionKind::kReadSnapshot);
    firstHeader = NextId(connection, snapshot, "FACIALFINCAPTION");
    // Keeps the two new ID ranges apart. With the highest header at 1050, the highest line at
    // 10200 and 20000 new headers, headers take 1051 to 21050 and lines start at 21051; with 500
    // new headers they start at 10201.
    firstLine = std::max(NextId(connection, snapshot, "FACIALFINDETAIL"), firstHeader + headers);
  }
  TargetWriter writer(connection);
  // The sample is filled once and reused; only the ID and the document number change from row to
  // row, so the rest of the row is the same throughout.
  HeaderTransferValues header = test_support::SampleHeader();
  for (std::int64_t i = 0; i < headers; ++i) {
    header.id = Value(firstHeader + i);
    header.docNumberText = IntegerText(i + 1);
    writer.AppendRecord("FACIALFINCAPTION", HeaderLayout(header, false));
  }
  LineTransferValues line = test_support::SampleLine();
  for (std::int64_t i = 0; i < lines; ++i) {
    line.id = Value(firstLine + i);
    // Lines go to the headers in turn, as in the block's MOD. The lower bound of 1 avoids a
    // remainder by zero when no headers are asked for; the lines then all carry firstHeader.
    line.recordInd = Value(firstHeader + i % std::max<std::int64_t>(headers, 1));
    writer.AppendRecord("FACIALFINDETAIL", LineLayout(line));
  }
  writer.Commit();
}

void AppendInsideEngine(FbConnection& connection, std::int64_t headers, std::int64_t lines) {
  FbTransaction transaction(connection, TransactionKind::kWriteNoWait);
  // Read in the transaction that also inserts the rows, so no separate snapshot is needed here.
  const std::int64_t firstHeader = NextId(connection, transaction, "FACIALFINCAPTION");
  const std::int64_t firstLine = std::max(NextId(connection, transaction, "FACIALFINDETAIL"), firstHeader + headers);
  // The starting IDs and counts become literals in the text. The block's variables are INTEGER, so
  // every ID and count must stay within 2147483647, and hn is at least 1 because MOD divides by
  // it. The header loop comes first, so the headers exist when the lines refer to them.
  const std::string block =
      "EXECUTE BLOCK AS\n  DECLARE i INTEGER;\n  DECLARE h0 INTEGER = " + std::to_string(firstHeader) +
      ";\n  DECLARE l0 INTEGER = " + std::to_string(firstLine) +
      ";\n  DECLARE hn INTEGER = " + std::to_string(std::max<std::int64_t>(headers, 1)) + ";\nBEGIN\n" +
      Loop("FACIALFINCAPTION", kHeaderValues, std::to_string(headers).c_str()) +
      Loop("FACIALFINDETAIL", kLineValues, std::to_string(lines).c_str()) + "END";
  FbStatement statement(connection, transaction, block);
  // The names with colons are variables of the block, not statement parameters, so there is
  // nothing to bind.
  statement.Execute({});
  // Both loops ran as one statement, so this single commit covers all their rows.
  transaction.Commit();
}

}  // namespace paytrans::bench
