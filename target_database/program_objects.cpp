/*
 * Sets up, checks and removes the tables the program keeps in a target database, driven by one
 * ordered list of names, purposes and DDL. A lookup compares that list with the database and
 * yields the missing and present tables and the instance row's version; the plan, the preparation
 * and the check decide from that result. Preparation acts on the lookup it is handed without
 * looking again, so the lookup has to be fresh. An absent version means either no instance table
 * or an empty one, and both lead to a new identity row.
 */
#include "target_database/program_objects.h"

#include <algorithm>
#include <random>

#include "base/failure.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "target_database/document_history.h"
#include "target_database/insert_text.h"

namespace paytrans {

namespace {

constexpr const char* kNotPrepared = PAYTRANS_TEXT(
    "The database %1 is not prepared for paytrans: it lacks %2, where paytrans records each import. Nothing was "
    "changed. An administrator prepares it once with: paytrans --prepare-database. Where the database must not be "
    "changed, \"history = folder\" under [tolm] in the settings keeps the record in the exchange folder instead.");
constexpr const char* kNoInstanceRow = PAYTRANS_TEXT("the row of its identity in PAYTRANS_INSTANCE");
constexpr const char* kOlderObjects = PAYTRANS_TEXT(
    "The database %1 holds the objects of paytrans in version %2, this paytrans needs version %3. Nothing was "
    "changed. Bring them up to date with: paytrans --prepare-database");
constexpr const char* kNewerObjects = PAYTRANS_TEXT(
    "The database %1 holds the objects of paytrans in version %2, made by a newer paytrans; this one knows version "
    "%3. Nothing was changed. Use the newer paytrans.");
constexpr const char* kPlanCreate = PAYTRANS_TEXT("create table %1: %2");
constexpr const char* kPlanInstanceRow = PAYTRANS_TEXT("write the database's identity into %1");
constexpr const char* kPlanVersion = PAYTRANS_TEXT("raise the objects' version from %1 to %2");
constexpr const char* kPlanGrant = PAYTRANS_TEXT("grant SELECT, INSERT, UPDATE, DELETE on %1 to %2");

constexpr const char* kInstancePurpose =
    PAYTRANS_TEXT("one row: the identity of this database and the version of the objects of paytrans");
constexpr const char* kRunPurpose = PAYTRANS_TEXT(
    "a row for each import run: its exchange folder, the server's time, its transaction, whether its changes to "
    "the exchange files are finished, and its documents");
constexpr const char* kDocumentHistoryPurpose = PAYTRANS_TEXT(
    "a row for each imported document: the month of its date, its content digest, its ID in the target, its run's "
    "time and transaction, for telling a document sent again");
constexpr const char* kAllowancesPurpose =
    PAYTRANS_TEXT("the allowances to import a document sent again once more (paytrans --allow-again)");

// Lookups hand out pointers to these elements, so the list must stay unchanged while the program
// runs. Its order is the order of creation, and removal walks it backwards.
const std::vector<ProgramObject> kObjects = {
    {kInstanceTable, kInstancePurpose,
     "CREATE TABLE PAYTRANS_INSTANCE ("
     " INSTANCE_ID CHAR(36) CHARACTER SET ASCII NOT NULL PRIMARY KEY,"
     " OBJECTS_VERSION INTEGER NOT NULL,"
     " RUNS BIGINT DEFAULT 0 NOT NULL)"},
    {kRunTable, kRunPurpose,
     "CREATE TABLE PAYTRANS_RUN ("
     " RUN_ID CHAR(36) CHARACTER SET ASCII NOT NULL PRIMARY KEY,"
     " EXCHANGE_FOLDER VARCHAR(1000) CHARACTER SET UTF8 NOT NULL,"
     " RUN_AT TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,"
     " RUN_TRANSACTION BIGINT NOT NULL,"
     " FILES_FINISHED SMALLINT DEFAULT 0 NOT NULL,"
     " DOCUMENT_COUNT INTEGER NOT NULL,"
     " DOCUMENTS BLOB SUB_TYPE BINARY)"},
    {kDocumentHistoryTable, kDocumentHistoryPurpose, kDocumentHistorySql},
    {kAllowancesTable, kAllowancesPurpose, kAllowancesSql},
};

// The instance row, read in a transaction of its own.
struct InstanceRow {
  std::string identity;
  std::int32_t version = 0;
};
// Expects PAYTRANS_INSTANCE to exist, since the SELECT cannot be prepared without it. An empty
// table gives nullopt.
std::optional<InstanceRow> ReadInstanceRow(FbConnection& target) {
  FbTransaction transaction(target, TransactionKind::kReadSnapshot);
  FbStatement select(target, transaction, "SELECT INSTANCE_ID, OBJECTS_VERSION FROM PAYTRANS_INSTANCE");
  const auto row = select.FetchFirst({});
  if (!row) return std::nullopt;
  return InstanceRow{(*row)[0].Text(), static_cast<std::int32_t>((*row)[1].ToInteger())};
}

// The names of the objects, in a message: "A, B".
std::string Names(const std::vector<const ProgramObject*>& objects) {
  std::string names;
  for (const ProgramObject* object : objects) names += (names.empty() ? "" : ", ") + std::string(object->name);
  return names;
}

// A user or role name as stored (unquoted names are kept in upper case),
// quoted for SQL.
std::string GranteeName(const std::string& grantee) {
  std::string name = grantee;
  // Raises ASCII letters only and leaves other bytes as they are, so a multi-byte character is not
  // damaged: "clerk1" becomes "CLERK1".
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return name;
}

// Takes the name already in upper case. The TRIM removes the blanks that pad names in the system
// table.
bool IsRole(FbConnection& target, const std::string& name) {
  FbTransaction transaction(target, TransactionKind::kReadSnapshot);
  FbStatement select(target, transaction, "SELECT 1 FROM RDB$ROLES WHERE TRIM(RDB$ROLE_NAME) = ?");
  return select.FetchFirst({name}).has_value();
}

}  // namespace

const std::vector<ProgramObject>& ProgramObjects() { return kObjects; }

ProgramObjectsFound FindProgramObjects(FbConnection& target) {
  ProgramObjectsFound found;
  for (const ProgramObject& object : kObjects)
    (target.TableExists(object.name) ? found.present : found.missing).push_back(&object);
  const bool instanceThere = std::any_of(found.present.begin(), found.present.end(), [](const ProgramObject* object) {
    return std::string(object->name) == kInstanceTable;
  });
  // The row is read only when its table was found; otherwise version and instance keep their empty
  // defaults.
  if (instanceThere) {
    if (const auto row = ReadInstanceRow(target)) {
      found.version = row->version;
      found.instance = row->identity;
    }
  }
  return found;
}

// Follows the same conditions as PrepareProgramObjects, and the two must change together or the
// administrator is shown something other than what is done. An empty database and a grantee give
// nine lines: four tables, the identity row and four grants.
std::vector<std::string> PreparationPlan(const ProgramObjectsFound& found, const std::string& grantee) {
  std::vector<std::string> plan;
  for (const ProgramObject* object : found.missing)
    plan.push_back(Message::Of(kPlanCreate, object->name, Message::Of(object->purpose)).Localized());
  if (!found.version) plan.push_back(Message::Of(kPlanInstanceRow, kInstanceTable).Localized());
  if (found.version && *found.version < kProgramObjectsVersion)
    plan.push_back(Message::Of(kPlanVersion, *found.version, kProgramObjectsVersion).Localized());
  if (!grantee.empty())
    for (const ProgramObject& object : kObjects)
      plan.push_back(Message::Of(kPlanGrant, object.name, GranteeName(grantee)).Localized());
  return plan;
}

void PrepareProgramObjects(FbConnection& target, const ProgramObjectsFound& found, const std::string& grantee) {
  // Tested before the first statement, so a database of a later version is left untouched.
  if (found.version && *found.version > kProgramObjectsVersion)
    throw Failure(Message::Of(kNewerObjects, target.Database(), *found.version, kProgramObjectsVersion));
  // Tables come before the instance row, because PAYTRANS_INSTANCE may itself be among the
  // missing. As each statement commits alone, a failure leaves the earlier tables in place, and
  // preparing again from a new lookup creates just the rest.
  for (const ProgramObject* object : found.missing) target.ExecuteScript(object->createSql);
  if (!found.version) {
    // The identity holds only hexadecimal digits and hyphens, so it goes into the literal without
    // escaping. RUNS starts from its default of 0.
    target.ExecuteScript("INSERT INTO PAYTRANS_INSTANCE (INSTANCE_ID, OBJECTS_VERSION) VALUES ('" + NewIdentity() +
                         "', " + std::to_string(kProgramObjectsVersion) + ")");
  } else if (*found.version < kProgramObjectsVersion) {
    // Raised only after the missing tables exist, so a failed creation leaves the old version
    // standing. No WHERE is needed, as the table holds one row.
    target.ExecuteScript("UPDATE PAYTRANS_INSTANCE SET OBJECTS_VERSION = " + std::to_string(kProgramObjectsVersion));
  }
  if (grantee.empty()) return;
  const std::string name = GranteeName(grantee);
  // Where a role and a user share the name, the role gets the rights.
  const std::string to = (IsRole(target, name) ? "ROLE " : "USER ") + QuotedIdentifier(name);
  // Grants cover tables that were already there too, so preparing again with another grantee gives
  // that one full access.
  for (const ProgramObject& object : kObjects)
    target.ExecuteScript("GRANT SELECT, INSERT, UPDATE, DELETE ON " + std::string(object.name) + " TO " + to);
}

void RemoveProgramObjects(FbConnection& target) {
  // The instance table is first in the list and so goes last. The existence test lets a removal
  // that stopped halfway be repeated.
  for (auto object = kObjects.rbegin(); object != kObjects.rend(); ++object)
    if (target.TableExists(object->name)) target.ExecuteScript("DROP TABLE " + std::string(object->name));
}

std::string CheckProgramObjects(FbConnection& target) {
  const ProgramObjectsFound found = FindProgramObjects(target);
  // Missing tables are reported before the version is looked at, so a database of version 1 that
  // lacks a later table is called unprepared, not older. The message for older objects appears
  // when the tables are all there but the version is still low.
  if (!found.missing.empty()) throw Failure(Message::Of(kNotPrepared, target.Database(), Names(found.missing)));
  if (!found.version) throw Failure(Message::Of(kNotPrepared, target.Database(), Message::Of(kNoInstanceRow)));
  if (*found.version < kProgramObjectsVersion)
    throw Failure(Message::Of(kOlderObjects, target.Database(), *found.version, kProgramObjectsVersion));
  if (*found.version > kProgramObjectsVersion)
    throw Failure(Message::Of(kNewerObjects, target.Database(), *found.version, kProgramObjectsVersion));
  return found.instance;
}

std::string NewIdentity() {
  std::random_device source;
  std::uniform_int_distribution<int> nibble(0, 15);
  constexpr const char* kDigits = "0123456789abcdef";
  std::string identity;
  for (int i = 0; i < 32; ++i) {
    // A digit is drawn at the two fixed positions as well, and the lines below then override it
    // wholly or in part.
    int digit = nibble(source);
    if (i == 12) digit = 4;                // version 4: random
    // Keeps the two low random bits and sets the top one, giving 8, 9, a or b: a drawn 6 becomes 8
    // | 2 = 10, written "a".
    if (i == 16) digit = 8 | (digit & 3);  // the variant of RFC 4122
    // The index counts digits, not characters written, which makes groups of 8, 4, 4, 4 and 12.
    // With four hyphens that is 36 characters, exactly the width of INSTANCE_ID, so the stored
    // value gets no padding.
    if (i == 8 || i == 12 || i == 16 || i == 20) identity += '-';
    identity += kDigits[digit];
  }
  return identity;
}

}  // namespace paytrans
