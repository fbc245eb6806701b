/*
 * Fills a benchmark's target database with rows computed from their index, so that the generated
 * exchange files can name the same organizations, accounts and codes. BuildTargetDatabase creates
 * the schema and loads the demo rows first, then runs the loaders one after another in a single
 * transaction. Secondary indexes are dropped, when the case asks for it, only after that
 * transaction has committed. The child variant runs the same steps in a separate process.
 */
#include "bench/support/large_target.h"

#include <array>
#include <string>

#include "bench/support/child_process.h"
#include "demo/demo_folder.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "tests/support/test_database.h"

namespace paytrans::bench {

namespace {

void LoadOrganizations(FbConnection& db, FbTransaction& tx, const CaseSize& size) {
  FbStatement organization(db, tx, "INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (?, ?, ?)");
  FbStatement account(db, tx, "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME, FUID) VALUES (?, ?, ?, NULL)");
  for (int org = 0; org < size.organizations; ++org) {
    const char* kind = org < kTreasuries ? "УФК, отделение № " : "ООО \"Поставщик № ";
    // The organization goes in before its accounts, which refer to it by ID.
    organization.Execute({OrganizationId(org), OrganizationInn(org), kind + std::to_string(org) + "\""});
    for (int a = 0; a < size.accountsPerOrganization; ++a)
      account.Execute({AccountId(size, org, a), OrganizationId(org), AccountNumber(size, org, a)});
  }
}

void LoadFacialAccounts(FbConnection& db, FbTransaction& tx, const CaseSize& size) {
  FbStatement facial(db, tx,
                     "INSERT INTO FACIALACCCLS (ID, NAME, CODE, ORGANIZATION, KIND, FINTYPE, STEWARD) "
                     "VALUES (?, ?, ?, ?, 1, ?, ?)");
  for (int i = 0; i < size.facialAccounts; ++i) {
    // Deals the facial accounts out in turn to the organizations that are not treasuries: with
    // three of those, account 4 goes to the second, kTreasuries + 1.
    const int owner = kTreasuries + i % (size.organizations - kTreasuries);
    // Codes run on from 3731000000, so i = 5 gives 3731000005; FINTYPE alternates between 2 and 3,
    // and STEWARD cycles through the short codes.
    facial.Execute({FacialAccountId(i), "Учреждение № " + std::to_string(i), std::to_string(3731000000LL + i),
                    OrganizationId(owner), 2 + i % 2, ShortCode(i % size.codesPerClassifier)});
  }
}

void LoadClassifiers(FbConnection& db, FbTransaction& tx, const CaseSize& size) {
  for (const char* table : {"KVR", "KESR", "KVSR", "KCSR", "KFSR"}) {
    // A table name cannot be a statement parameter, so each classifier gets a statement of its
    // own.
    FbStatement code(db, tx, std::string("INSERT INTO ") + table + " (ID, NAME) VALUES (?, ?)");
    // KCSR is keyed by KcsrCode and the other four by ShortCode; the exchange lines must use the
    // same choice to find their codes.
    const bool wide = std::string(table) == "KCSR";
    for (int i = 0; i < size.codesPerClassifier; ++i)
      code.Execute({wide ? KcsrCode(i) : ShortCode(i), std::string("Код ") + table + " № " + std::to_string(i)});
  }
}

// Documents of earlier runs, so that the run's ID offsets come from real rows.
void LoadTransferredDocuments(FbConnection& db, FbTransaction& tx, const CaseSize& size) {
  FbStatement header(db, tx,
                     "INSERT INTO FACIALFINCAPTION (ID, DOCNUMBER, SUMMA, FACIALACCOUNT, NOTE) VALUES (?, ?, ?, ?, ?)");
  FbStatement line(db, tx,
                   "INSERT INTO FACIALFINDETAIL (ID, CAPTIONID, SUMMA, FACIALACCOUNT, KVR, NOTE) "
                   "VALUES (?, ?, ?, ?, ?, ?)");
  // Counts on across all headers, so that line IDs stay unique; it must not restart inside the
  // loop.
  int lineId = 10001;
  for (int h = 0; h < size.existingHeaders; ++h) {
    const int headerId = 1001 + h;
    const int facial = FacialAccountId(h % size.facialAccounts);
    // The sum equals that of the header's lines at 100.0 each, so three lines give 300.0.
    header.Execute({headerId, std::to_string(h + 1), 100.0 * size.existingLinesPerHeader, facial,
                    "Оплата по договору прошлого периода"});
    for (int l = 0; l < size.existingLinesPerHeader; ++l)
      line.Execute({lineId++, headerId, 100.0, facial, ShortCode(l), "Строка прошлого периода"});
  }
}

// Every index of the schema that no primary key, unique key or foreign key
// needs.
void DropSecondaryIndexes(FbConnection& db) {
  // The names are gathered first and the drops run after the block, when the reading statement and
  // its transaction have ended.
  std::string drops;
  {
    FbTransaction tx(db, TransactionKind::kReadSnapshot);
    // Index names are stored padded with blanks, hence the TRIM; a null system flag counts as a
    // user's index.
    FbStatement indexes(db, tx,
                        "SELECT TRIM(i.RDB$INDEX_NAME) FROM RDB$INDICES i WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 "
                        "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                        "WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)");
    indexes.ForEachRow({}, [&](const std::vector<Value>& row) {
      // The name goes in unquoted, so this relies on index names being regular identifiers.
      drops += "DROP INDEX " + row.at(0).ToText() + ";";
      return true;
    });
  }
  // With no secondary index there is no script to run.
  if (!drops.empty()) db.ExecuteScript(drops);
}

}  // namespace

void BuildTargetDatabase(const std::filesystem::path& file, const CaseSize& size) {
  demo::CreateTargetDatabase(file, /*forcedWrites=*/true);
  auto db = FbConnection::Open(test_support::EmbeddedParams(file));
  db->ExecuteScript(demo::ReadDemoFile("demo_rows.sql"));
  FbTransaction tx(*db, TransactionKind::kWriteNoWait);
  LoadOrganizations(*db, tx, size);
  LoadFacialAccounts(*db, tx, size);
  LoadClassifiers(*db, tx, size);
  LoadTransferredDocuments(*db, tx, size);
  tx.Commit();
  // Runs after the commit, so the loading itself still maintains every index.
  if (size.primaryKeysOnly) DropSecondaryIndexes(*db);
}

void BuildTargetDatabaseInChild(const std::filesystem::path& file, const CaseSize& size) {
  // Does nothing when the file does not exist.
  std::filesystem::remove(file);
  RunInChild([&] {
    BuildTargetDatabase(file, size);
    // The database file is the whole result, so the child has no text to report.
    return std::string();
  });
}

}  // namespace paytrans::bench
