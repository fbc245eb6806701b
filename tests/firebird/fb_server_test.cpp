/*
 * Opens Firebird connections over TCP to a server that is already running and checks a good login,
 * a database under a non-ASCII path and a refused login. Each test starts with a new database file
 * that holds one KVR row and is handed over to the server before anyone connects. The tests then
 * take their connection parameters from the server record found during setup, changing just the
 * path or the password.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "firebird/fb_transaction.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

// Logins through the private server that the firebird_server CTest fixture
// starts on 127.0.0.1.
class FbLoopbackServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test_support::FindLoopbackServer();
    // GTEST_SKIP returns from SetUp and the test body does not run, so the tests may dereference
    // server_ without checking it.
    if (!server_)
      GTEST_SKIP() << "no Firebird test server: " << test_support::LoopbackServerStateFile()
                   << " is missing; run the tests through ctest, which starts it";
    file_ = test_support::CreateTargetDatabase(dir_, "INSERT INTO KVR VALUES (1, 'Оплата труда');");
    test_support::HandOverToServer(file_);
  }

  test_support::TempDir dir_;
  std::optional<test_support::LoopbackServer> server_;
  std::filesystem::path file_;
};

TEST_F(FbLoopbackServerTest, ConnectsWithTheRightPassword) {
  auto connection = FbConnection::Open(server_->Params(file_));
  FbTransaction transaction(*connection, TransactionKind::kReadSnapshot);
  // NETWORK_PROTOCOL is NULL on an embedded connection, so "TCPv4" proves that the login really
  // went through the network.
  FbStatement select(*connection, transaction,
                     "SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL'), NAME FROM KVR WHERE ID = ?");
  EXPECT_EQ(select.FetchFirst({1}), (std::vector<Value>{"TCPv4", "Оплата труда"}));
}

// A server's database under Cyrillic names: the client passes the name on
// whole whatever the character type of the process (the tests' is ASCII).
TEST_F(FbLoopbackServerTest, ReachesADatabaseUnderCyrillicNames) {
  const auto file = dir_ / std::filesystem::path(u8"Бухгалтерия/база.fdb");
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::copy_file(file_, file);
  // The copy is a separate file, so handing over file_ in SetUp does not cover it.
  test_support::HandOverToServer(file);
  auto connection = FbConnection::Open(server_->Params(file));
  EXPECT_TRUE(connection->TableExists("KVR"));
}

TEST_F(FbLoopbackServerTest, RefusesAWrongPasswordWithoutShowingIt) {
  auto params = server_->Params(file_);
  // The wrong password contains the right one, so the search at the end finds either of them if
  // the message shows it.
  params.password = "Wrong-" + server_->password;
  try {
    FbConnection::Open(params);
    FAIL() << "a wrong password connected";
  } catch (const Failure& failure) {
    const std::string message = failure.what();
    EXPECT_EQ(message,
              "Your user name and password are not defined. "
              "Ask your database administrator to set up a Firebird login.");
    EXPECT_EQ(message.find(server_->password), std::string::npos);
  }
}

}  // namespace
}  // namespace paytrans
