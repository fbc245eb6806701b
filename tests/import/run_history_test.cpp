// The record of imports in the target database: the program's own objects
// made by paytrans --prepare-database and taken away by
// --remove-from-database, a run refused by a database without them, a run's
// row written with its documents, and two runs into one database of which
// only one commits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_folder.h"
#include "exchange/run_entries.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "target_database/program_objects.h"
#include "target_database/run_row.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using test_support::EmbeddedParams;
using test_support::ImportFixture;
using test_support::PaytransProcess;
using test_support::ProcessOutcome;
using test_support::RunPaytransProcess;

// A settings file for the fixture's folder and `server`, with `extra` lines
// under [tolm].
std::filesystem::path WriteConfig(const std::filesystem::path& file, const std::filesystem::path& exchange,
                                  const std::string& server, const std::string& extra = {}) {
  std::ofstream(file) << "[1c]\npath = " << exchange.string() << "\n[tolm]\nserver = " << server << "\nuser = sysdba\n"
                      << extra;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return file;
}

std::filesystem::path WriteConfig(const ImportFixture& fixture, const std::string& extra = {}) {
  return WriteConfig(fixture.dir / "paytrans.ini", fixture.exchange, fixture.database.string(), extra);
}

// The tables of the database that are not the engine's, in name order.
std::vector<std::string> UserTables(const ImportFixture& fixture) {
  std::vector<std::string> tables;
  for (const auto& row : fixture.Query("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
                                       " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
    tables.push_back(row[0].Text());
  return tables;
}

std::vector<std::string> Without(std::vector<std::string> tables, const std::string& prefix) {
  tables.erase(
      std::remove_if(tables.begin(), tables.end(), [&](const std::string& t) { return t.starts_with(prefix); }),
      tables.end());
  return tables;
}

// A document that imports: one header and its line.
void AddDocument(ImportFixture& fixture, int id = 1, int number = 101) {
  fixture.AddHeader(OrdinaryHeader(id, number, 100, "Оплата"));
  fixture.AddLine(Line(id, id, 100, "Строка"));
}

std::int64_t Count(const ImportFixture& fixture, const std::string& table) {
  return fixture.Query("SELECT COUNT(*) FROM " + table).at(0).at(0).ToInteger();
}

// paytrans --prepare-database says what it creates before it does, creates
// the objects and the instance row once, grants them to the role the
// settings name, and touches nothing of the customer's: the tables, the
// triggers and the rows stay as they were. Run again it creates nothing
// and keeps the identity. --remove-from-database takes every object away.
TEST(RunHistoryTest, PrepareDatabaseCreatesTheProgramsObjectsOnceAndRemoveTakesThemAway) {
  ImportFixture fixture;
  fixture.Execute(
      "DROP TABLE PAYTRANS_ALLOWANCES; DROP TABLE PAYTRANS_DOCUMENTS; DROP TABLE PAYTRANS_RUN; DROP TABLE "
      "PAYTRANS_INSTANCE; CREATE ROLE PAYTRANS_CLERK;");
  const std::vector<std::string> customerTables = UserTables(fixture);
  const auto triggers = fixture.Query("SELECT COUNT(*) FROM RDB$TRIGGERS");
  const auto config = WriteConfig(fixture, "grant = paytrans_clerk\n");

  const ProcessOutcome prepared = RunPaytransProcess({"--prepare-database", "--config", config.string()});
  EXPECT_EQ(prepared.exitCode, 0) << prepared.err;
  const std::string database = fixture.database.string();
  EXPECT_TRUE(prepared.out.starts_with(
      "paytrans prepares the database " + database +
      ":\n  create table PAYTRANS_INSTANCE: one row: the identity of this database and the version of the objects "
      "of paytrans\n  create table PAYTRANS_RUN: a row for each import run: its exchange folder, the server's time, "
      "its transaction, whether its changes to the exchange files are finished, and its documents\n  create table "
      "PAYTRANS_DOCUMENTS: a row for each imported document: the month of its date, its content digest, its ID in "
      "the target, its run's time and transaction, for telling a document sent again\n  create table "
      "PAYTRANS_ALLOWANCES: the allowances to import a document sent again once more (paytrans --allow-again)\n  "
      "write the database's identity into PAYTRANS_INSTANCE\n  grant SELECT, INSERT, UPDATE, DELETE on "
      "PAYTRANS_INSTANCE to PAYTRANS_CLERK\n  grant SELECT, INSERT, UPDATE, DELETE on PAYTRANS_RUN to "
      "PAYTRANS_CLERK\n  grant SELECT, INSERT, UPDATE, DELETE on PAYTRANS_DOCUMENTS to PAYTRANS_CLERK\n  grant "
      "SELECT, INSERT, UPDATE, DELETE on PAYTRANS_ALLOWANCES to PAYTRANS_CLERK\nThe database " +
      database + " is prepared for paytrans (identity "))
      << prepared.out;
  EXPECT_EQ(Without(UserTables(fixture), "PAYTRANS_"), customerTables);
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM RDB$TRIGGERS"), triggers);
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"
                          " AND RDB$RELATION_NAME STARTING WITH 'PAYTRANS_'"),
            (std::vector<std::vector<Value>>{{0}}));
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PAYTRANS_CLERK'"
                          " AND RDB$USER_TYPE = 13 AND RDB$RELATION_NAME STARTING WITH 'PAYTRANS_'"),
            (std::vector<std::vector<Value>>{{16}}));
  const auto identity = fixture.Query("SELECT INSTANCE_ID, OBJECTS_VERSION FROM PAYTRANS_INSTANCE");
  ASSERT_EQ(identity.size(), 1u);
  EXPECT_EQ(identity[0][0].Text().size(), 36u);
  EXPECT_EQ(identity[0][1], Value(kProgramObjectsVersion));

  const auto plain = WriteConfig(fixture);
  const ProcessOutcome again = RunPaytransProcess({"--prepare-database", "--config", plain.string()});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "The database " + database + " is already prepared for paytrans (identity " +
                           identity[0][0].Text() + "); nothing to create.\n");
  EXPECT_EQ(fixture.Query("SELECT INSTANCE_ID, OBJECTS_VERSION FROM PAYTRANS_INSTANCE"), identity);

  const ProcessOutcome removed = RunPaytransProcess({"--remove-from-database", "--config", plain.string()});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(removed.out, "paytrans removes from the database " + database +
                             ", with the record of its imports:\n  drop table PAYTRANS_ALLOWANCES\n  drop table "
                             "PAYTRANS_DOCUMENTS\n  drop table PAYTRANS_RUN\n  drop table "
                             "PAYTRANS_INSTANCE\nThe objects of paytrans are removed from the database " +
                             database + ".\n");
  EXPECT_EQ(UserTables(fixture), customerTables);
}

// A database without the program's objects, never prepared or with them
// removed after preparing, is refused before anything changes: exit 1, the
// message names paytrans --prepare-database in the user's language, and
// neither the exchange files nor the target (G_SHARED included) change.
// history = folder runs as before, without them.
TEST(RunHistoryTest, AnUnpreparedDatabaseIsRefusedAndHistoryInTheFolderRunsWithoutIt) {
  struct Case {
    const char* name;
    bool removedAfterPreparing;
  };
  for (const Case c : {Case{"never prepared", false}, Case{"removed after preparing", true}}) {
    SCOPED_TRACE(c.name);
    ImportFixture fixture;
    AddDocument(fixture);
    const auto config = WriteConfig(fixture);
    if (c.removedAfterPreparing) {
      ASSERT_EQ(RunPaytransProcess({"--remove-from-database", "--config", config.string()}).exitCode, 0);
    } else {
      fixture.Execute(
          "DROP TABLE PAYTRANS_ALLOWANCES; DROP TABLE PAYTRANS_DOCUMENTS; DROP TABLE PAYTRANS_RUN; DROP TABLE "
          "PAYTRANS_INSTANCE;");
    }
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t generator = fixture.Generator();
    const std::int64_t headers = Count(fixture, "FACIALFINCAPTION");

    const ProcessOutcome english = test_support::RunBatchProcess(config);
    EXPECT_EQ(english.exitCode, 1);
    EXPECT_EQ(english.err, "The database " + fixture.database.string() +
                               " is not prepared for paytrans: it lacks PAYTRANS_INSTANCE, PAYTRANS_RUN, "
                               "PAYTRANS_DOCUMENTS, PAYTRANS_ALLOWANCES, where paytrans records each import. Nothing "
                               "was changed. An administrator prepares it once "
                               "with: paytrans --prepare-database. Where the database must not be changed, \"history "
                               "= folder\" under [tolm] in the settings keeps the record in the exchange folder "
                               "instead.\n");
    const ProcessOutcome russian = test_support::RunBatchProcess(config, {"LANG=ru_RU.UTF-8"});
    EXPECT_EQ(russian.exitCode, 1);
    EXPECT_NE(russian.err.find("не подготовлена для paytrans"), std::string::npos) << russian.err;
    EXPECT_NE(russian.err.find("paytrans --prepare-database"), std::string::npos) << russian.err;
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    EXPECT_EQ(fixture.Generator(), generator);
    EXPECT_EQ(Count(fixture, "FACIALFINCAPTION"), headers);

    const ProcessOutcome inFolder = test_support::RunBatchProcess(WriteConfig(fixture, "history = folder\n"));
    EXPECT_EQ(inFolder.exitCode, 0) << inFolder.err;
    EXPECT_EQ(Count(fixture, "FACIALFINCAPTION"), headers + 1);
    EXPECT_TRUE(std::filesystem::exists(fixture.exchange / "paytrans.imports"));
  }
}

// A run writes its row with its appended rows, in their transaction: the
// folder as the settings give it, the server's time, the transaction that
// wrote the headers, its files finished, and an entry for each imported
// document with the producer's ID, the target IDs and each row's place and
// hashes. A rejected document has no entry.
TEST(RunHistoryTest, ARunRecordsItsDocumentsInItsOwnTransaction) {
  ImportFixture fixture;
  const Value before = fixture.Query("SELECT COALESCE(MAX(ID), 0) FROM FACIALFINCAPTION").at(0).at(0);
  AddDocument(fixture, 1, 101);
  fixture.AddHeader(demo::With(OrdinaryHeader(2, 102, 10, "Чужой л/с"), "SOURCEFACI", 999));
  fixture.AddLine(Line(2, 2, 10, "Отказ"));
  fixture.AddHeader(OrdinaryHeader(3, 103, 300, "Оплата 103"));
  fixture.AddLine(Line(3, 3, 100, "103-a"));
  fixture.AddLine(Line(4, 3, 200, "103-b"));
  const ProcessOutcome run = test_support::RunBatchProcess(WriteConfig(fixture));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto rows = fixture.Query(
      "SELECT R.EXCHANGE_FOLDER, R.RUN_TRANSACTION, R.FILES_FINISHED, R.DOCUMENT_COUNT,"
      " DATEDIFF(SECOND FROM R.RUN_AT TO CURRENT_TIMESTAMP), CHAR_LENGTH(R.RUN_ID),"
      " (SELECT MIN(C.RDB$RECORD_VERSION) FROM FACIALFINCAPTION C WHERE C.ID > " +
      before.ToText() + "), (SELECT MAX(C.RDB$RECORD_VERSION) FROM FACIALFINCAPTION C WHERE C.ID > " + before.ToText() +
      ") FROM PAYTRANS_RUN R");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Value(fixture.exchange.string()));
  EXPECT_EQ(rows[0][1].ToInteger(), rows[0][6].ToInteger());
  EXPECT_EQ(rows[0][6], rows[0][7]);
  EXPECT_EQ(rows[0][2], Value(1));
  EXPECT_EQ(rows[0][3], Value(2));
  EXPECT_LT(rows[0][4].ToInteger(), 600);
  EXPECT_EQ(rows[0][5], Value(36));
  EXPECT_EQ(fixture.Query("SELECT RUNS FROM PAYTRANS_INSTANCE"), (std::vector<std::vector<Value>>{{1}}));

  auto target = FbConnection::Open(EmbeddedParams(fixture.database));
  FbTransaction transaction(*target, TransactionKind::kReadSnapshot);
  FbStatement select(*target, transaction, "SELECT DOCUMENTS FROM PAYTRANS_RUN");
  const auto bytes = select.FetchFirstBlob({}, 0);
  ASSERT_TRUE(bytes);
  const std::vector<RunEntry> entries = DecodeRunEntries(*bytes);
  ASSERT_EQ(entries.size(), 2u);
  const auto headerIds =
      fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > " + before.ToText() + " ORDER BY ID");
  const auto lineIds =
      fixture.Query("SELECT D.ID FROM FACIALFINDETAIL D WHERE D.CAPTIONID > " + before.ToText() + " ORDER BY D.ID");
  ASSERT_EQ(headerIds.size(), 2u);
  ASSERT_EQ(lineIds.size(), 3u);
  EXPECT_EQ(entries[0].producerId, 1);
  EXPECT_EQ(entries[1].producerId, 3);
  EXPECT_EQ(Value(entries[0].targetId), headerIds[0][0]);
  EXPECT_EQ(Value(entries[1].targetId), headerIds[1][0]);
  EXPECT_EQ(entries[0].digest, "");
  ASSERT_EQ(entries[0].rows.size(), 2u);
  ASSERT_EQ(entries[1].rows.size(), 3u);
  const std::vector<std::pair<EntryFile, std::uint32_t>> places = {
      {entries[1].rows[0].file, entries[1].rows[0].position},
      {entries[1].rows[1].file, entries[1].rows[1].position},
      {entries[1].rows[2].file, entries[1].rows[2].position}};
  EXPECT_EQ(places, (std::vector<std::pair<EntryFile, std::uint32_t>>{
                        {EntryFile::kCaption, 2}, {EntryFile::kDetail, 2}, {EntryFile::kDetail, 3}}));
  EXPECT_EQ(Value(entries[1].rows[1].targetId), lineIds[1][0]);
  EXPECT_EQ(Value(entries[1].rows[2].targetId), lineIds[2][0]);
  // Renumbered, each row as written differs from the row as read.
  for (const RunEntry& entry : entries)
    for (const EntryRow& row : entry.rows) EXPECT_NE(row.asRead, row.asWritten);
}

// The run's entries read back as they were written, and a damaged or newer
// record is refused with its reason.
TEST(RunHistoryTest, RunEntriesReadBackAndRefuseDamage) {
  const std::vector<RunEntry> entries = {
      {"", 7, 4000000007, {{EntryFile::kCaption, 0, 4000000007, 1, 2}, {EntryFile::kDetail, 5, -3, 3, 4}}},
      {std::string(32, '\xAB'), -1, 0, {}}};
  const std::string bytes = EncodeRunEntries(entries);
  EXPECT_EQ(DecodeRunEntries(bytes), entries);
  std::string damaged = bytes;
  damaged[40] ^= 1;
  EXPECT_EQ(test_support::FailureOf([&] { DecodeRunEntries(damaged); }), "its checksum does not match: it is damaged");
  EXPECT_EQ(test_support::FailureOf([&] { DecodeRunEntries(bytes.substr(0, 20)); }), "it ends early");
  std::string newer = bytes;
  newer[12] = 2;
  EXPECT_EQ(test_support::FailureOf([&] { DecodeRunEntries(newer); }),
            "it was written by a newer paytrans (version 2)");
}

// Two runs into one database take its instance row before they commit: a
// run still holding it keeps the other out, and a run that committed after
// the other read the database makes the other fail; either way the loser
// fails before its commit.
TEST(RunHistoryTest, OnlyOneOfTwoRunsTakesTheInstanceRow) {
  ImportFixture fixture;
  auto first = FbConnection::Open(EmbeddedParams(fixture.database));
  auto second = FbConnection::Open(EmbeddedParams(fixture.database));
  FbTransaction firstRun(*first, TransactionKind::kWriteNoWait);
  FbTransaction secondRun(*second, TransactionKind::kWriteNoWait);
  const RunRow a{NewIdentity(), "a", firstRun.Number(), 0, EncodeRunEntries({})};
  const RunRow b{NewIdentity(), "b", secondRun.Number(), 0, EncodeRunEntries({})};
  RecordRun(*first, firstRun, a, 0);
  const std::string another = "Another paytrans run imported into the database " + fixture.database.string() +
                              " while this run checked its documents, or is committing now. This run imported "
                              "nothing and changed nothing in the exchange files.";
  EXPECT_TRUE(test_support::FailureOf([&] { RecordRun(*second, secondRun, b, 0); }).starts_with(another));
  firstRun.Commit();
  secondRun.Rollback();
  secondRun.Start();
  EXPECT_EQ(test_support::FailureOf([&] { RecordRun(*second, secondRun, b, 0); }),
            another + " Start paytrans again: it checks the documents against what the other run imported.");
  secondRun.Rollback();
  EXPECT_EQ(fixture.Query("SELECT EXCHANGE_FOLDER FROM PAYTRANS_RUN"), (std::vector<std::vector<Value>>{{"a"}}));
}

// A run killed after its commit, then the target restored from a file copy
// taken before the run: the target, not the journal's committed record,
// decides. The next start puts the exchange files back as read (a kill at
// `committed` left them so; one at `replacing:2` had written caption.DBF),
// byte for byte before its own run begins, and then imports each document
// once. A target that cannot be reached meanwhile gets nothing written and
// keeps the journal.
TEST(RunHistoryTest, ARestoredTargetDecidesTheInterruptedRun) {
  for (const char* point : {"committed", "replacing:2"}) {
    SCOPED_TRACE(point);
    ImportFixture fixture;
    AddDocument(fixture, 1, 101);
    AddDocument(fixture, 2, 102);
    const auto config = WriteConfig(fixture);
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t headers = Count(fixture, "FACIALFINCAPTION");
    const auto copy = fixture.dir / "before-the-run.fdb";
    std::filesystem::copy_file(fixture.database, copy);

    const ProcessOutcome killed = test_support::RunBatchProcess(config, {std::string("PAYTRANS_CRASH_AT=") + point});
    ASSERT_NE(killed.signal, 0) << killed.err;
    ASSERT_TRUE(std::filesystem::exists(fixture.exchange / ".paytrans" / "journal"));
    const std::string killedBytes = fixture.ExchangeBytes();

    const ProcessOutcome unreachable = test_support::RunBatchProcess(
        WriteConfig(fixture.dir / "missing.ini", fixture.exchange, (fixture.dir / "missing.fdb").string()));
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_EQ(fixture.ExchangeBytes(), killedBytes);
    EXPECT_TRUE(std::filesystem::exists(fixture.exchange / ".paytrans" / "journal"));

    std::filesystem::copy_file(copy, fixture.database, std::filesystem::copy_options::overwrite_existing);
    PaytransProcess next({"--batch", "--config", config.string()}, {"PAYTRANS_STOP_AT=validated"});
    ASSERT_TRUE(next.WaitUntilStopped());
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    EXPECT_FALSE(std::filesystem::exists(fixture.exchange / ".paytrans" / "journal"));
    next.Continue();
    const ProcessOutcome imported = next.Wait();
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(Count(fixture, "FACIALFINCAPTION"), headers + 2);
    EXPECT_EQ(test_support::RowsOf(fixture.Caption(), {"DOCNUMBER"}), std::vector<std::string>{});
    const ProcessOutcome again = test_support::RunBatchProcess(config);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Count(fixture, "FACIALFINCAPTION"), headers + 2);
  }
}

// Two folders send the same document (each with its own ID) into one
// database through a server at once: the second run, stopped after its
// checks while the first imports, fails before its commit, imports nothing
// and leaves its exchange files as they were; the document is there once.
TEST(RunHistoryServerTest, TwoFoldersSendingOneDocumentAtOnceImportItOnce) {
  const auto server = test_support::FindLoopbackServer();
  if (!server) GTEST_SKIP() << "no loopback server: run through ctest";
  ImportFixture fixture;
  AddDocument(fixture, 1, 101);
  const auto other = fixture.dir / "other";
  demo::CreateEmptyExchange(other);
  {
    DbfTable caption = DbfTable::Open(other / "caption.DBF");
    demo::AppendByName(caption, OrdinaryHeader(2, 101, 100, "Оплата"));
    caption.Save();
    DbfTable detail = DbfTable::Open(other / "detail.DBF");
    demo::AppendByName(detail, Line(2, 2, 100, "Строка"));
    detail.Save();
  }
  const std::vector<std::int64_t> expected = {Count(fixture, "FACIALFINCAPTION") + 1,
                                              Count(fixture, "FACIALFINDETAIL") + 1, 1};
  test_support::HandOverToServer(fixture.database);
  const std::string address = server->DatabaseAddress(fixture.database);
  const std::string password = "password = " + server->password + "\n";
  const auto firstConfig = WriteConfig(fixture.dir / "first.ini", fixture.exchange, address, password);
  const auto secondConfig = WriteConfig(fixture.dir / "second.ini", other, address, password);
  const std::string otherBytes = test_support::ExchangeBytes(other);

  PaytransProcess second({"--batch", "--config", secondConfig.string()}, {"PAYTRANS_STOP_AT=validated"});
  ASSERT_TRUE(second.WaitUntilStopped());
  const ProcessOutcome first = test_support::RunBatchProcess(firstConfig);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  second.Continue();
  const ProcessOutcome late = second.Wait();
  EXPECT_EQ(late.exitCode, 1);
  EXPECT_NE(late.err.find("Another paytrans run imported into the database " + address), std::string::npos) << late.err;
  EXPECT_EQ(test_support::ExchangeBytes(other), otherBytes);
  auto target = FbConnection::Open(server->Params(fixture.database));
  FbTransaction transaction(*target, TransactionKind::kReadSnapshot);
  const char* tables[] = {"FACIALFINCAPTION", "FACIALFINDETAIL", "PAYTRANS_RUN"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    FbStatement count(*target, transaction, std::string("SELECT COUNT(*) FROM ") + tables[i]);
    EXPECT_EQ(count.FetchFirst({}), (std::vector<Value>{expected[i]})) << tables[i];
  }
}

}  // namespace
}  // namespace paytrans
