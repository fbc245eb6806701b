/*
 * Keeps and answers the history of imported documents. A TargetDocumentHistory loads the imports
 * and allowances of the given months when it is built, and ImportsOf and AllowedAgain then answer
 * from its maps, while StillInTarget asks the target each time. New rows are written apart from
 * it: RecordImport goes through the run's writer, RecordAllowances through a transaction of its
 * own. A history already built does not take in rows written later.
 */
#include "target_database/document_history.h"

#include <algorithm>

#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"

namespace paytrans {

namespace {

// The month's digits end at the first colon, so two different pairs cannot give the same key.
std::string Key(const std::string& digest, int month) { return std::to_string(month) + ":" + digest; }

}  // namespace

const char* const kDocumentHistorySql =
    "CREATE TABLE PAYTRANS_DOCUMENTS (DOC_MONTH INTEGER NOT NULL, DIGEST CHAR(64) CHARACTER SET ASCII NOT NULL, "
    "TARGET_ID BIGINT NOT NULL, RUN_AT TIMESTAMP NOT NULL, RUN_TRANSACTION BIGINT NOT NULL);\n"
    "CREATE INDEX PAYTRANS_DOCUMENTS_MONTH ON PAYTRANS_DOCUMENTS (DOC_MONTH);\n";
const char* const kAllowancesSql =
    "CREATE TABLE PAYTRANS_ALLOWANCES (DOC_MONTH INTEGER NOT NULL, DIGEST CHAR(64) CHARACTER SET ASCII NOT NULL, "
    "ALLOWED_AT TIMESTAMP NOT NULL, ALLOWED_BY VARCHAR(63) CHARACTER SET UTF8);\n"
    "CREATE INDEX PAYTRANS_ALLOWANCES_MONTH ON PAYTRANS_ALLOWANCES (DOC_MONTH);\n";

// For 202405 and 2 years: 2024 - 2 + 1 = 2023, so the result is 202301. A `years` below 1 counts
// as 1, which gives January of the current year.
int OldestKeptMonth(int currentMonth, int years) { return (currentMonth / 100 - std::max(years, 1) + 1) * 100 + 1; }

bool TargetDocumentHistory::IsKept(TargetReader& target) {
  const auto row = target
                       .Statement(
                           "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('PAYTRANS_DOCUMENTS', "
                           "'PAYTRANS_ALLOWANCES')")
                       .FetchFirst({});
  // Both tables must be there, since the constructor reads both; one alone counts as no history.
  return row && row->at(0).ToInteger() == 2;
}

TargetDocumentHistory::TargetDocumentHistory(TargetReader& target, const std::set<int>& months) : target_(target) {
  FbStatement& imports =
      target.Statement("SELECT DIGEST, TARGET_ID, RUN_AT FROM PAYTRANS_DOCUMENTS WHERE DOC_MONTH = CAST(? AS INTEGER)");
  FbStatement& allowances = target.Statement(
      "SELECT DIGEST, MAX(ALLOWED_AT) FROM PAYTRANS_ALLOWANCES WHERE DOC_MONTH = CAST(? AS INTEGER) GROUP BY DIGEST");
  // Both statements are prepared once and run again for each month, with the month as their
  // parameter.
  for (const int month : months) {
    const Value monthValue(std::int64_t{month});
    imports.ForEachRow({monthValue}, [&](const std::vector<Value>& row) {
      imports_[Key(row[0].Text(), month)].push_back({row[1].ToInteger(), row[2].ToFloat()});
      ++importsRead_;
      return true;
    });
    allowances.ForEachRow({monthValue}, [&](const std::vector<Value>& row) {
      // GROUP BY gives one row for each digest of the month, so nothing is overwritten here.
      latestAllowance_[Key(row[0].Text(), month)] = row[1].ToFloat();
      return true;
    });
  }
  // AllowedAgain takes front() as the last import, so this order, latest first, must hold.
  for (auto& [key, found] : imports_)
    std::sort(found.begin(), found.end(),
              [](const EarlierImport& a, const EarlierImport& b) { return a.runMoment > b.runMoment; });
}

std::vector<EarlierImport> TargetDocumentHistory::ImportsOf(const std::string& digest, int month) const {
  const auto found = imports_.find(Key(digest, month));
  return found == imports_.end() ? std::vector<EarlierImport>{} : found->second;
}

bool TargetDocumentHistory::AllowedAgain(const std::string& digest, int month) const {
  const auto allowance = latestAllowance_.find(Key(digest, month));
  if (allowance == latestAllowance_.end()) return false;
  const std::vector<EarlierImport> imports = ImportsOf(digest, month);
  // An allowance serves until the next import: given at 45000.5 it covers an import recorded at
  // 45000.25, but no longer counts once one at 45001 is recorded. Equal moments do not count as
  // allowed. With no recorded import, an allowance is enough.
  return imports.empty() || allowance->second > imports.front().runMoment;
}

bool TargetDocumentHistory::StillInTarget(std::int64_t targetId) const {
  return target_.RecordVersion("FACIALFINCAPTION", static_cast<double>(targetId)).has_value();
}

// The cast gives a plain TIMESTAMP even where CURRENT_TIMESTAMP carries a time zone. RDB$DATABASE
// has one row, so the result is used without a test for a missing row.
double ServerMoment(TargetReader& target) {
  return target.Statement("SELECT CAST(CURRENT_TIMESTAMP AS TIMESTAMP) FROM RDB$DATABASE")
      .FetchFirst({})
      ->at(0)
      .ToFloat();
}

void RecordImport(TargetWriter& writer, int month, const std::string& digest, std::int64_t targetId, double runMoment) {
  // No column names are given, so the values must stand in the order in which kDocumentHistorySql
  // declares the columns.
  writer.AppendRecord(kDocumentHistoryTable, {Value(std::int64_t{month}), Value(digest), Value(targetId),
                                              Value(runMoment), Value(writer.TransactionNumber())});
}

void RecordAllowances(FbConnection& connection, const std::vector<std::pair<int, std::string>>& digests) {
  FbTransaction transaction(connection, TransactionKind::kWriteNoWait);
  {
    // The inner block ends the statement's life before the transaction commits. The server fills
    // in the moment and the user itself.
    FbStatement insert(connection, transaction,
                       "INSERT INTO PAYTRANS_ALLOWANCES (DOC_MONTH, DIGEST, ALLOWED_AT, ALLOWED_BY) VALUES (CAST(? AS "
                       "INTEGER), CAST(? AS CHAR(64) CHARACTER SET ASCII), CURRENT_TIMESTAMP, CURRENT_USER)");
    for (const auto& [month, digest] : digests) insert.Execute({Value(std::int64_t{month}), Value(digest)});
  }
  // One commit for the whole list: a failure on one digest leaves none of the earlier ones
  // recorded.
  transaction.Commit();
}

}  // namespace paytrans
