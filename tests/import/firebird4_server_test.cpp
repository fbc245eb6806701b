// The built program against a Firebird 4 server, the server of Debian's next
// release that newer customers' targets run on, reached through the
// program's own Firebird 3 client: a run imports, a run killed before or
// after its commit is undone or finished by the next start, and a refused
// login is told in the program's words.
#include <csignal>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/loopback_server.h"
#include "tests/support/paytrans_process.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using demo::With;

class Firebird4ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = FindFirebird4Server();
    if (!server_) GTEST_SKIP() << "no Firebird 4 server: scripts/test makes its root";
  }

  // A settings file for `fixture`'s exchange folder and the database
  // `address`, with `password`.
  static std::filesystem::path WriteConfig(const ImportFixture& fixture, const std::string& address,
                                           const std::string& password) {
    const auto file = fixture.dir / "paytrans.ini";
    std::ofstream(file) << "[1c]\npath = " << fixture.exchange.string() << "\n[tolm]\nserver = " << address
                        << "\nuser = sysdba\npassword = " << password << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return file;
  }

  std::optional<LoopbackServer> server_;
};

// One good document of two lines and one the checks reject, whichever way the
// first run ends: the good one imported once, the rejected one left with its
// error, the exchange files finished.
TEST_F(Firebird4ServerTest, ImportsAndSettlesARunKilledBeforeOrAfterItsCommit) {
  const struct {
    const char* name;
    const char* crashAt;  // empty: the first run is not killed
  } cases[] = {{"a whole run", ""}, {"killed before its commit", "staged"}, {"killed after its commit", "committed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFixture fixture;
    fixture.AddHeaders(
        {OrdinaryHeader(1, 101, 300, "Оплата 101"), With(OrdinaryHeader(2, 201, 10, "Чужой л/с"), "SOURCEFACI", 999)});
    fixture.AddLines({Line(11, 1, 100), Line(12, 1, 200), Line(21, 2, 10)});
    const auto copy = RestoreThroughServer(*server_, fixture.database, std::string("import-") + c.crashAt + ".fdb");
    const auto config = WriteConfig(fixture, server_->DatabaseAddress(copy), server_->password);

    if (*c.crashAt != '\0') {
      ASSERT_EQ(RunBatchProcess(config, {std::string("PAYTRANS_CRASH_AT=") + c.crashAt}).signal, SIGKILL);
    }
    const ProcessOutcome run = RunBatchProcess(config);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The target's own rows (IDs 500 and 900) stay as they were.
    const ImportState state = ReadImportState(server_->Params(copy), fixture.exchange);
    EXPECT_EQ(QueryRows(server_->Params(copy),
                        "SELECT c.DOCNUMBER, c.SUMMA, d.SUMMA FROM FACIALFINCAPTION c JOIN FACIALFINDETAIL d "
                        "ON d.CAPTIONID = c.ID WHERE c.ID <> 500 ORDER BY d.ID"),
              (std::vector<std::string>{"101|300|100", "101|300|200"}))
        << ::testing::PrintToString(state);
    EXPECT_EQ(state.headers.size(), 2u);
    EXPECT_EQ(state.lines.size(), 3u);
    ASSERT_EQ(state.caption.size(), 1u) << ::testing::PrintToString(state);
    EXPECT_NE(state.caption[0].find("Неверный Л.С."), std::string::npos) << state.caption[0];
    EXPECT_EQ(state.detail.size(), 1u) << ::testing::PrintToString(state);
    EXPECT_FALSE(state.staged);
  }
}

// A wrong password is refused as the Firebird 3 server refuses it, and a
// database the server does not have ends the run; neither changes a byte.
TEST_F(Firebird4ServerTest, RefusalsOfTheServerEndTheRunAndChangeNothing) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const auto copy = RestoreThroughServer(*server_, fixture.database, "refusals.fdb");
  const std::string address = server_->DatabaseAddress(copy);
  const std::string bytes = fixture.ExchangeBytes();
  const std::string settings = (fixture.dir / "paytrans.ini").string();

  const ProcessOutcome wrongPassword = RunBatchProcess(WriteConfig(fixture, address, "not-" + server_->password));
  EXPECT_EQ(wrongPassword.exitCode, 1);
  EXPECT_EQ(wrongPassword.err,
            "The database " + address + " does not accept the user sysdba with the password that the settings file " +
                settings +
                " gives under [tolm]. Correct \"user\" or \"password\" there. The database engine says: Your user name "
                "and password are not defined. Ask your database administrator to set up a Firebird login.\n");
  EXPECT_EQ(fixture.ExchangeBytes(), bytes);

  const std::string missing = server_->DatabaseAddress(copy.parent_path() / "no-such.fdb");
  const ProcessOutcome noDatabase = RunBatchProcess(WriteConfig(fixture, missing, server_->password));
  EXPECT_EQ(noDatabase.exitCode, 1);
  EXPECT_NE(noDatabase.err.find("/srv/paytrans/no-such.fdb"), std::string::npos) << noDatabase.err;
  EXPECT_EQ(fixture.ExchangeBytes(), bytes);
}

}  // namespace
}  // namespace paytrans::test_support
