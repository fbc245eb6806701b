/*
 * Runs the connection, transaction and statement classes against real Firebird databases made in a
 * temporary folder, and compares failures with the engine's own wording. A connection is opened
 * first, a transaction is started on it, and statements are prepared with both. The locals are
 * declared in that order, so they are destroyed in reverse: statements, then transaction, then
 * connection, and the folder last.
 */
#include "firebird/fb_connection.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "tests/support/failure_of.h"
#include "tests/support/row_count.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using test_support::CountRows;
using test_support::EmbeddedParams;
using test_support::FailureOf;
using test_support::TempDir;

// A loopback port that nothing listens on: one the system just gave out and
// took back.
int ClosedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), size);
  // Reads back the port bind chose; until this call the structure still holds 0.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  // The socket was bound but never listened, so closing it leaves nothing to accept a connection
  // there.
  close(s);
  return ntohs(address.sin_port);
}

TEST(FbConnectionTest, OpensTheTargetSchemaWithReferenceRows) {
  TempDir dir;
  const auto file = test_support::CreateTargetDatabase(dir, "INSERT INTO KVR VALUES (1, 'Оплата труда');");
  auto connection = FbConnection::Open(EmbeddedParams(file));
  EXPECT_TRUE(connection->TableExists("FACIALFINCAPTION"));
  EXPECT_FALSE(connection->TableExists("NOSUCH"));
  EXPECT_NO_THROW(connection->CheckTable("FACIALFINDETAIL"));

  FbTransaction transaction(*connection, TransactionKind::kReadSnapshot);
  FbStatement caption(*connection, transaction, "SELECT * FROM FACIALFINCAPTION");
  // The count is known from preparing the statement; nothing has been executed. It changes with
  // the columns of the table in the target schema.
  EXPECT_EQ(caption.ColumnCount(), 42u);
  FbStatement kvr(*connection, transaction, "SELECT NAME FROM KVR WHERE ID = ?");
  EXPECT_EQ(kvr.FetchFirst({1}), (std::vector<Value>{"Оплата труда"}));
}

TEST(FbConnectionTest, CarriesTheEnginesMessages) {
  TempDir dir;
  auto connection = FbConnection::Open(EmbeddedParams(test_support::CreateTargetDatabase(dir)));
  // The engine reports several lines for one error; they reach the caller as one line, joined with
  // " -".
  EXPECT_EQ(FailureOf([&] { connection->CheckTable("NOSUCH"); }),
            "Dynamic SQL Error -SQL error code = -204 -Table unknown -NOSUCH -At line 1, column 15");

  FbTransaction transaction(*connection, TransactionKind::kWriteNoWait);
  FbStatement insert(*connection, transaction, "INSERT INTO KVR (ID, NAME) VALUES (?, ?)");
  insert.Execute({1, "a"});
  // The same prepared statement runs again with key 1, which its own transaction has just
  // inserted, so the key is violated before anything is committed.
  EXPECT_EQ(FailureOf([&] {
              insert.Execute({1, "b"});
            }),
            "violation of PRIMARY or UNIQUE KEY constraint \"PK_KVR\" on table \"KVR\" "
            "-Problematic key value is (\"ID\" = 1)");
  // Names inside the message come in Windows-1251 and reach the user as UTF-8.
  EXPECT_EQ(FailureOf([&] { connection->CheckTable("\"ЖЖЖ\""); }),
            "Dynamic SQL Error -SQL error code = -204 -Table unknown -ЖЖЖ -At line 1, column 15");
  const auto missing = dir / "missing.fdb";
  const std::string openMessage = FailureOf([&] { FbConnection::Open(EmbeddedParams(missing)); });
  // rfind with position 0 matches at the start only, so this is a "starts with" test. What follows
  // the file name is left open and is printed if the check fails.
  EXPECT_EQ(openMessage.rfind("I/O error during \"open\" operation for file \"" + missing.string() + "\"", 0), 0u)
      << openMessage;

  // The port goes after the host and a slash, before the colon and the path, which makes this a
  // network connection instead of an embedded one.
  const ConnectionParams unreachable{"127.0.0.1/" + std::to_string(ClosedPort()) + ":/nowhere.fdb", "SYSDBA", "secret"};
  EXPECT_EQ(FailureOf([&] { FbConnection::Open(unreachable); }),
            "Unable to complete network request to host \"127.0.0.1\". -Failed to establish a connection.");
}

// Accountants name their folders in Russian: the engine inside the process
// makes and opens a database under Cyrillic names, whatever the character
// type of the process (the tests' is the C library's ASCII one).
TEST(FbConnectionTest, ADatabaseUnderCyrillicNames) {
  TempDir dir;
  const auto file = dir / std::filesystem::path(u8"Бухгалтерия/база.fdb");
  // The folder is made here, before the engine is asked to create the database file in it.
  std::filesystem::create_directories(file.parent_path());
  FbConnection::CreateDatabase(file, "SYSDBA", /*forcedWrites=*/false);
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  auto connection = FbConnection::Open(EmbeddedParams(file));
  connection->ExecuteScript("CREATE TABLE KVR (ID INTEGER NOT NULL PRIMARY KEY);");
  EXPECT_TRUE(connection->TableExists("KVR"));
  const auto missing = dir / std::filesystem::path(u8"Бухгалтерия/нет такой.fdb");
  const std::string openMessage = FailureOf([&] { FbConnection::Open(EmbeddedParams(missing)); });
  EXPECT_EQ(openMessage.rfind("I/O error during \"open\" operation for file \"" + missing.string() + "\"", 0), 0u)
      << openMessage;
}

TEST(FbConnectionTest, FailsAtOnceOnARowAnotherTransactionHolds) {
  TempDir dir;
  const auto file = test_support::CreateTargetDatabase(dir, "INSERT INTO KVR VALUES (1, 'a');");
  auto holder = FbConnection::Open(EmbeddedParams(file));
  FbTransaction holding(*holder, TransactionKind::kWriteNoWait);
  // The statement is a temporary and is gone after this line, but the change stays uncommitted in
  // `holding`, which is what keeps the row held.
  FbStatement(*holder, holding, "UPDATE KVR SET NAME = 'held' WHERE ID = 1").Execute({});

  auto connection = FbConnection::Open(EmbeddedParams(file));
  // No-wait matters here: both transactions live on one thread, so an update that waited for the
  // holder would never return.
  FbTransaction ours(*connection, TransactionKind::kWriteNoWait);
  FbStatement update(*connection, ours, "UPDATE KVR SET NAME = ? WHERE ID = ?");
  const std::string message = FailureOf([&] { update.Execute({"ours", 1}); });
  // The message ends with a transaction number that differs from run to run, so only the part
  // before it is compared.
  EXPECT_EQ(message.rfind("deadlock -update conflicts with concurrent update -concurrent transaction number is ", 0),
            0u)
      << message;

  holding.Rollback();
  // The failed update neither ended `ours` nor spoiled the prepared statement: both are used again
  // once the holder has let the row go.
  update.Execute({"ours", 1});
}

TEST(FbConnectionTest, RunsAScriptWhoseStatementsUseWhatEarlierOnesMade) {
  TempDir dir;
  auto connection = FbConnection::Open(EmbeddedParams(test_support::CreateEmptyDatabase(dir)));
  // Semicolons inside the line comment, the block comment and 'a;b' must not split the script, the
  // doubled quote in 'it''s' must not end the string, and the last statement needs no semicolon.
  // The INSERTs can be prepared only after the CREATE TABLE has taken effect.
  connection->ExecuteScript(R"(
    -- a table; and its rows
    CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));
    /* two rows; one with a ';' */
    INSERT INTO T VALUES (1, 'a;b');
    INSERT INTO T VALUES (2, 'it''s')
  )");
  EXPECT_EQ(CountRows(*connection, "T"), 2);

  // The first INSERT is valid and the second names a missing table. Row 3 must vanish with the
  // failure, so the count stays at 2, not 3.
  const std::string message =
      FailureOf([&] { connection->ExecuteScript("INSERT INTO T VALUES (3, 'c'); INSERT INTO NOSUCH VALUES (1);"); });
  EXPECT_NE(message.find("Table unknown -NOSUCH"), std::string::npos) << message;
  EXPECT_EQ(CountRows(*connection, "T"), 2) << "the rows before the error are rolled back";
}

}  // namespace
}  // namespace paytrans
