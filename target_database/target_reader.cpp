/*
 * Answers the run's questions to the target with small queries, all through Statement, which keeps
 * one prepared statement per SQL text in the reader's snapshot. Values are bound as parameters,
 * and a row that is not found comes back as nullopt, false or an empty text rather than as a
 * failure. AdvanceSharedGenerator is the exception among the reads: its effect lasts beyond the
 * snapshot.
 */
#include "target_database/target_reader.h"

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kConstantAt = PAYTRANS_TEXT("%1: FUINTCONST, PROGINDEX %2, CONSTINDEX %3, column CONSTVALUE");

}  // namespace

// The snapshot opens here, before any query. `statements_` is declared after `snapshot_` and so is
// destroyed first, while the transaction its statements use still exists.
TargetReader::TargetReader(FbConnection& connection)
    : connection_(connection), snapshot_(connection, TransactionKind::kReadSnapshot) {}

FbStatement& TargetReader::Statement(const std::string& sql) {
  // The first lookup of a text inserts an empty pointer. If preparing then throws, the pointer
  // stays empty and the next call tries again.
  auto& statement = statements_[sql];
  if (!statement) statement = std::make_unique<FbStatement>(connection_, snapshot_, sql);
  return *statement;
}

// The CAST gives the parameter a type of its own; otherwise it would take that of NAME, and a text
// longer than the column would fail instead of matching nothing.
std::optional<Value> TargetReader::FirstIdByName(const std::string& table, const std::string& name) {
  // The name is bound as a value; only the program's own table names are
  // spliced into the text.
  auto row = Statement("SELECT ID FROM " + table + " WHERE NAME = CAST(? AS VARCHAR(1000)) ORDER BY ID ROWS 1")
                 .FetchFirst({Value(name)});
  if (!row) return std::nullopt;
  return row->at(0);
}

bool TargetReader::ReadProgramConstant(std::int32_t programIndex, std::int32_t constantIndex, double& value) {
  auto row = Statement(
                 "SELECT CONSTVALUE FROM FUINTCONST WHERE PROGINDEX = CAST(? AS BIGINT) AND CONSTINDEX = CAST(? AS "
                 "BIGINT) ORDER BY PROGINDEX, CONSTINDEX ROWS 1")
                 .FetchFirst({Value(std::int64_t{programIndex}), Value(std::int64_t{constantIndex})});
  if (!row) return false;
  try {
    // A conversion that throws leaves `value` as it was; the failure is thrown again with both
    // indexes added, to show which constant is meant.
    value = row->at(0).ToFloat();
  } catch (const Failure& conversion) {
    throw Failure(Message::Of(kConstantAt, conversion.Text(), programIndex, constantIndex));
  }
  return true;
}

// Among accounts sharing a FUID the organization decides before the ID: account 9 of organization
// 5 comes before account 2 of organization 8.
std::optional<Value> TargetReader::AccountIdByFuid(double fuid) {
  auto row =
      Statement("SELECT ID FROM ORGACCOUNT WHERE FUID = CAST(? AS DOUBLE PRECISION) ORDER BY ORGANIZATION, ID ROWS 1")
          .FetchFirst({Value(fuid)});
  if (!row) return std::nullopt;
  return row->at(0);
}

std::optional<Value> TargetReader::HighestId(const std::string& table) {
  auto row = Statement("SELECT MAX(ID) FROM " + table).FetchFirst({});
  // MAX over an empty table still returns one row, holding Null, so the Null test is what
  // recognizes an empty table.
  if (!row || row->at(0).IsNull()) return std::nullopt;
  return row->at(0);
}

std::optional<std::int64_t> TargetReader::RecordVersion(const std::string& table, double id) {
  auto row = Statement("SELECT RDB$RECORD_VERSION FROM " + table + " WHERE ID = CAST(? AS DOUBLE PRECISION) ROWS 1")
                 .FetchFirst({Value(id)});
  if (!row) return std::nullopt;
  return row->at(0).ToInteger();
}

TargetReader::RowsWritten TargetReader::RowsWrittenBy(const std::string& table, const std::vector<std::int64_t>& ids,
                                                      std::int64_t transaction) {
  RowsWritten written;
  for (const std::int64_t id : ids) {
    const auto version = RecordVersion(table, static_cast<double>(id));
    // An ID without a row counts on neither side.
    if (!version) continue;
    // Because of the stop, `byTransaction` is 0 or 1 and `byOthers` covers only the IDs before the
    // match. Versions 40, 52, 41 with transaction 52 give one each; the third is not looked up.
    if (*version == transaction) {
      ++written.byTransaction;
      break;
    }
    ++written.byOthers;
  }
  return written;
}

std::string TargetReader::DatabaseCreated() {
  auto row = Statement("SELECT CAST(MON$CREATION_DATE AS VARCHAR(40)) FROM MON$DATABASE").FetchFirst({});
  return row ? row->at(0).ToText() : std::string();
}

bool TargetReader::TransactionActive(std::int64_t number) {
  // The engine fixes its view of the MON$ tables at a transaction's first read of one, so later
  // calls on the same reader do not see transactions end.
  return Statement("SELECT 1 FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CAST(? AS BIGINT)")
      .FetchFirst({Value(number)})
      .has_value();
}

void TargetReader::AdvanceSharedGenerator(std::int32_t count) {
  // A negative count would move the generator backwards. RDB$DATABASE has a single row, so GEN_ID
  // below runs once per fetch: a count of 5 takes 100 to 105.
  if (count <= 0) return;
  // One step of `count` leaves G_SHARED where `count` steps of one would.
  Statement("SELECT GEN_ID(G_SHARED, CAST(? AS BIGINT)) FROM RDB$DATABASE").FetchFirst({Value(std::int64_t{count})});
}

}  // namespace paytrans
