// The built program, run in batch mode on real files and databases: what the
// user (or the administrator's scheduler) sees when a run or its start-up
// fails, and that nothing was changed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "exchange/folder_lock.h"
#include "platform/user_names.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/loopback_server.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/silent_listener.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using test_support::ImportFixture;
using test_support::ProcessOutcome;
using test_support::RunBatchProcess;

// A batch run on `config` that ends well.
void ExpectFinishedBatch(const std::filesystem::path& config) {
  const ProcessOutcome outcome = RunBatchProcess(config);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

// A settings file for `fixture`; `exchange` names its exchange folder,
// fixture.exchange when empty.
std::filesystem::path WriteConfig(const ImportFixture& fixture, const std::string& server,
                                  const std::string& password = {}, std::filesystem::path exchange = {}) {
  const auto file = fixture.dir / "paytrans.ini";
  if (exchange.empty()) exchange = fixture.exchange;
  std::ofstream(file) << "[1c]\npath = " << exchange.string() << "\n[tolm]\nserver = " << server
                      << "\nuser = sysdba\npassword = " << password << "\n";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return file;
}

std::filesystem::path WriteConfig(const ImportFixture& fixture) {
  return WriteConfig(fixture, fixture.database.string());
}

TEST(ProgramTest, ARunThatFailsPrintsThePlatformsMessageAndChangesNoRow) {
  struct Case {
    const char* name;
    const char* sql;
    demo::Fields header;
    demo::Fields line;
    const char* error;
  } cases[] = {
      {"no cheque operation type", "DELETE FROM OPERATIONTYPECLS WHERE NAME = 'Чек';", OrdinaryHeader(1), Line(1, 1),
       "Invalid variant type conversion: OPERATIONTYPECLS has no row named \"Чек\"\n"},
      {"empty SOURCEFACI", "", With(OrdinaryHeader(1), "SOURCEFACI", Value::Null()), Line(1, 1),
       "Invalid variant type conversion: caption.DBF, row 1, field SOURCEFACI.\n"},
      {"empty RECORDIND", "", OrdinaryHeader(1), With(Line(1, 1), "RECORDIND", Value::Null()),
       "Invalid variant type conversion: detail.DBF, row 1, field RECORDIND.\n"},
  };
  for (const auto& c : cases) {
    ImportFixture fixture(c.sql);
    fixture.AddHeader(c.header);
    fixture.AddLine(c.line);
    const std::string bytes = fixture.ExchangeBytes();
    const auto rows = fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION")[0][0];

    const ProcessOutcome outcome = RunBatchProcess(WriteConfig(fixture));

    EXPECT_EQ(outcome.exitCode, 1) << c.name;
    EXPECT_EQ(outcome.out, "Ждите!!!\n") << c.name;
    EXPECT_EQ(outcome.err, c.error) << c.name;
    EXPECT_EQ(fixture.ExchangeBytes(), bytes) << c.name;
    EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION")[0][0], rows) << c.name;
  }
}

TEST(ProgramTest, StartUpFailuresTouchNothing) {
  struct Case {
    const char* name;
    const char* sql;
    std::function<void(const ImportFixture&)> damage;
    std::function<std::string(const ImportFixture&)> message;
  } cases[] = {
      {"missing table", "DROP TABLE KESR;", [](auto&) {},
       [](auto&) { return std::string("Dynamic SQL Error -SQL error code = -204 -Table unknown -KESR"); }},
      {"missing detail.DBF", "", [](auto& f) { std::filesystem::remove(f.exchange / "detail.DBF"); },
       [](auto& f) { return "detail.DBF was not found in " + f.exchange.string() + "."; }},
      // The target is checked while the files are read; the file still comes first.
      {"missing detail.DBF and table", "DROP TABLE KESR;",
       [](auto& f) { std::filesystem::remove(f.exchange / "detail.DBF"); },
       [](auto& f) { return "detail.DBF was not found in " + f.exchange.string() + "."; }},
      {"truncated caption.DBF", "", [](auto& f) { std::filesystem::resize_file(f.exchange / "caption.DBF", 100); },
       [](auto&) { return std::string("caption.DBF is not a valid dBase table: the file ends inside its header."); }},
      {"detail.DBF a link to caption.DBF", "",
       [](auto& f) {
         std::filesystem::remove(f.exchange / "detail.DBF");
         std::filesystem::create_symlink("caption.DBF", f.exchange / "detail.DBF");
       },
       [](auto& f) { return "caption.DBF and detail.DBF in " + f.exchange.string() + " are the same file"; }},
  };
  for (const auto& c : cases) {
    ImportFixture fixture(c.sql);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(Line(1, 1));
    c.damage(fixture);
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t generator = fixture.Generator();

    const ProcessOutcome outcome = RunBatchProcess(WriteConfig(fixture));

    EXPECT_EQ(outcome.exitCode, 1) << c.name;
    EXPECT_EQ(outcome.out, "") << c.name;
    EXPECT_EQ(outcome.err.substr(0, c.message(fixture).size()), c.message(fixture)) << c.name << ": " << outcome.err;
    EXPECT_EQ(fixture.ExchangeBytes(), bytes) << c.name;
    EXPECT_EQ(fixture.Generator(), generator) << c.name;
  }
}

// The Firebird client's installation as the client's package alone leaves
// it, without the embedded engine's (firebird3.0-server-core: the plugins,
// the character sets, firebird.conf): its messages and its library, in
// `root`, for the client to take as its own through the environment's
// FIREBIRD.
void InstallClientWithoutEngine(const std::filesystem::path& root) {
  const std::filesystem::path installed = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
  std::filesystem::create_directories(root);
  for (const char* name : {"firebird.msg", "lib"}) std::filesystem::create_symlink(installed / name, root / name);
}

// The database cannot be opened: the message names the settings file and
// what to correct, in the user's language, and the engine's text follows.
TEST(ProgramTest, DatabaseFailuresAtStartUpSayWhatToDo) {
  ImportFixture fixture;
  const std::string settings = (fixture.dir / "paytrans.ini").string();
  const std::string missing = (fixture.dir / "missing.fdb").string();
  const std::string database = fixture.database.string();
  // A lock folder the engine cannot use: a file stands where it would be.
  const std::filesystem::path lockFolder = fixture.dir / "engine-lock";
  std::ofstream(lockFolder) << "not a folder";
  InstallClientWithoutEngine(fixture.dir / "client-only");
  const struct {
    std::string server;
    std::vector<std::string> env;
    std::string message;  // the start of standard error
    int exitCode = 1;     // a person must correct the settings, unless no server answered
  } cases[] = {
      {missing,
       {},
       "The database file " + missing + ", named by \"server\" under [tolm] in the settings file " + settings +
           ", does not exist. Correct the path there. The database engine says: I/O error"},
      {"C:\\Data\\tolm.gdb",
       {},
       "\"server\" under [tolm] in the settings file " + settings +
           " is C:\\Data\\tolm.gdb, a Windows path, which this system cannot open."},
      {"127.0.0.1/1:/data/tolm.fdb",
       {},
       "No database server answers at 127.0.0.1/1:/data/tolm.fdb, named by "
       "\"server\" under [tolm] in the settings file " +
           settings + ".",
       75},
      {database,
       {"FIREBIRD_LOCK=" + lockFolder.string()},
       "This user cannot enter the database engine's lock folder " + lockFolder.string() +
           ", which the engine needs to open the database file " + database +
           ". Add the user to the group firebird (sudo adduser " + CurrentUserName() +
           " firebird, then log in again), or name a database server (host:path) as \"server\" under [tolm] in the "
           "settings file " +
           settings + ". The database engine says: "},
      {database,
       {"FIREBIRD=" + (fixture.dir / "client-only").string()},
       "The database file " + database + ", named by \"server\" under [tolm] in the settings file " + settings +
           ", needs the embedded database engine, which is not installed: install the package "
           "firebird3.0-server-core, or name a database server (host:path) there instead. The database engine "
           "says: "},
      {database,
       {"FIREBIRD_LOCK=" + lockFolder.string(), "LANG=ru_RU.UTF-8"},
       "У этого пользователя нет доступа к папке блокировок сервера баз данных " + lockFolder.string() +
           ", без которой нельзя открыть файл базы данных " + database + "."},
      {database,
       {"FIREBIRD=" + (fixture.dir / "client-only").string(), "LANG=ru_RU.UTF-8"},
       "Для файла базы данных " + database + ", указанного в \"server\" в разделе [tolm] файла настроек " + settings +
           ", нужен встроенный сервер баз данных, а он не установлен: установите пакет firebird3.0-server-core"},
      {missing,
       {"LANG=ru_RU.UTF-8"},
       "Файл базы данных " + missing +
           ", указанный в \"server\" в разделе [tolm] файла "
           "настроек " +
           settings + ", не существует."},
  };
  for (const auto& c : cases) {
    const ProcessOutcome outcome = RunBatchProcess(WriteConfig(fixture, c.server), c.env);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.server;
    EXPECT_EQ(outcome.err.rfind(c.message, 0), 0u) << outcome.err;
    EXPECT_NE(outcome.runLog.find(c.exitCode == 75 ? "\"failure_kind\":\"unreachable\",\"exit_code\":75}"
                                                   : "\"failure_kind\":\"settings\",\"exit_code\":1}"),
              std::string::npos)
        << outcome.runLog;
  }
}

// A server that accepts the connection and never answers: the start gives
// up after the settings' timeout with a message that names it, tells a
// scheduler to try again later, and keeps the exchange folder free while it
// waits.
TEST(ProgramTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeout) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const std::string bytes = fixture.ExchangeBytes();
  test_support::SilentListener listener;
  const auto config = fixture.dir / "paytrans.ini";
  std::ofstream(config) << "[1c]\npath = " << fixture.exchange.string()
                        << "\n[tolm]\nserver = " << listener.DatabaseAddress() << "\nuser = sysdba\ntimeout = 2\n";
  for (const std::vector<std::string>& env : {std::vector<std::string>{}, {"LANG=ru_RU.UTF-8"}}) {
    const int acceptedBefore = listener.Accepted();
    test_support::PaytransProcess run({"--batch", "--config", config.string()}, env);
    // While it waits for the server, another paytrans may take the folder.
    while (listener.Accepted() == acceptedBefore) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NO_THROW(FolderLock::Acquire(fixture.exchange));
    const ProcessOutcome outcome = run.Wait();
    EXPECT_EQ(outcome.exitCode, 75) << outcome.err;
    const std::string expected =
        env.empty() ? "The database server at " + listener.DatabaseAddress() +
                          ", named by \"server\" under [tolm] in the settings file " + config.string() +
                          ", did not answer within 2 seconds. Check that the host name and the port there name a "
                          "database server and that it runs; if the server is only slow to answer, allow it more "
                          "seconds with \"timeout = ...\" under [tolm] there. The database engine says: "
                    : "Сервер баз данных по адресу " + listener.DatabaseAddress() +
                          ", указанному в \"server\" в разделе [tolm] файла настроек " + config.string() +
                          ", не ответил за 2 с.";
    EXPECT_EQ(outcome.err.rfind(expected, 0), 0u) << outcome.err;
    EXPECT_NE(outcome.runLog.find("\"failure_kind\":\"unreachable\",\"exit_code\":75}"), std::string::npos)
        << outcome.runLog;
  }
  EXPECT_EQ(fixture.ExchangeBytes(), bytes);
}

// The exit code follows the failure's kind: busy and unreachable (try again
// later) apart from what a person must correct.
TEST(ProgramTest, TheExitCodeTellsWhetherToTryAgainLater) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const auto config = WriteConfig(fixture);
  {
    const auto held = FolderLock::Acquire(fixture.exchange);
    const ProcessOutcome busy = RunBatchProcess(config);
    EXPECT_EQ(busy.exitCode, 75) << busy.err;
    EXPECT_EQ(busy.err.rfind("Another paytrans, of the user ", 0), 0u) << busy.err;
    EXPECT_NE(busy.runLog.find("\"failure_kind\":\"busy\",\"exit_code\":75}"), std::string::npos) << busy.runLog;
  }
  const ProcessOutcome noSettings = RunBatchProcess(fixture.dir / "none.ini");
  EXPECT_EQ(noSettings.exitCode, 1) << noSettings.err;
  EXPECT_NE(noSettings.runLog.find("\"failure_kind\":\"settings\",\"exit_code\":1}"), std::string::npos)
      << noSettings.runLog;
  EXPECT_EQ(test_support::RunPaytransProcess({"--batch", "--bogus"}).exitCode, 2);
  ExpectFinishedBatch(config);
}

// An ordinary user outside the engine's group, as Debian's server package
// leaves its lock folder (mode 0770, group firebird): told what to do, with
// the folder named, and nothing touched.
TEST(ProgramTest, AnOrdinaryUserWhoCannotEnterTheEnginesLockFolderIsToldWhatToDo) {
  if (::geteuid() != 0) GTEST_SKIP() << "the run is started as nobody; checked as root";
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const std::filesystem::path config = WriteConfig(fixture);
  const uid_t nobody = 65534;
  // Everything the run needs is the user's; the lock folder is not.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.dir.Path()))
    ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
  ASSERT_EQ(::chown(fixture.dir.Path().c_str(), nobody, nobody), 0);
  const std::filesystem::path lockFolder = fixture.dir / "engine-lock";
  std::filesystem::create_directory(lockFolder);
  ASSERT_EQ(::chmod(lockFolder.c_str(), 0770), 0);
  const std::string bytes = fixture.ExchangeBytes();

  test_support::PaytransProcess run(
      {"--reuid=65534", "--regid=65534", "--clear-groups", PAYTRANS_BINARY, "--batch", "--config", config.string()},
      {"FIREBIRD_LOCK=" + lockFolder.string()}, {.program = "/usr/bin/setpriv"});
  const ProcessOutcome refused = run.Wait();

  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err.rfind("This user cannot enter the database engine's lock folder " + lockFolder.string() +
                                  ", which the engine needs to open the database file " + fixture.database.string() +
                                  ". Add the user to the group firebird (sudo adduser nobody firebird, then log in "
                                  "again), or name a database server (host:path) as \"server\" under [tolm] in the "
                                  "settings file " +
                                  config.string() + ". The database engine says: ",
                              0),
            0u)
      << refused.err;
  EXPECT_EQ(fixture.ExchangeBytes(), bytes);
}

TEST(ProgramTest, ARunEndsWithTheDoneStatus) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const ProcessOutcome outcome = RunBatchProcess(WriteConfig(fixture));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "Ждите!!!\nГотово!!!\nImported documents: 1 (lines: 1). Rejected documents: 0. Orphan lines removed: 0.\n");
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM FACIALFINDETAIL WHERE ID > 900")[0][0].ToInteger(), 1);
}

// The window ends on SIGTERM and SIGINT: after a run at once; during one,
// the run fails as it does without the window, and the window ends with it
// without asking. Either way the documents are in the target once, or not
// yet and still in the exchange files.
TEST(ProgramTest, TheWindowEndsOnSigtermAndSigint) {
  for (const int signal : {SIGTERM, SIGINT}) {
    for (const bool duringTheRun : {false, true}) {
      SCOPED_TRACE(testing::Message() << "signal " << signal << (duringTheRun ? " during the run" : " after it"));
      ImportFixture fixture;
      fixture.AddHeader(OrdinaryHeader(1));
      fixture.AddLine(Line(1, 1));
      const auto config = WriteConfig(fixture);
      std::vector<std::string> env;
      if (duringTheRun) env.push_back("PAYTRANS_STOP_AT=validated");
      test_support::PaytransProcess window({"--config", config.string()}, env);
      if (duringTheRun)
        ASSERT_TRUE(window.WaitUntilStopped());
      else
        ASSERT_TRUE(window.WaitForRunLog());
      window.Signal(signal);
      window.Continue();
      const ProcessOutcome ended = window.Wait();
      EXPECT_EQ(ended.signal, 0);
      EXPECT_EQ(ended.exitCode, duringTheRun ? 1 : 0) << ended.err;
      EXPECT_NE(ended.runLog.find(duringTheRun ? "\"outcome\":\"failed\"" : "\"outcome\":\"finished\""),
                std::string::npos)
          << ended.runLog;
      ExpectFinishedBatch(config);
      EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION WHERE ID > 500")[0][0].ToInteger(), 1);
    }
  }
}

// A window left open after its run holds nothing: the folder's lock, the
// files' locks and the database are free for the next run (a scheduled one).
TEST(ProgramTest, TheWindowLetsGoWhenItsRunEnds) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const auto config = WriteConfig(fixture);
  test_support::PaytransProcess window({"--config", config.string()});
  ASSERT_TRUE(window.WaitForRunLog());
  fixture.AddHeader(OrdinaryHeader(2, 2));
  fixture.AddLine(Line(2, 2));
  const ProcessOutcome next = RunBatchProcess(config);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_NE(next.out.find("Imported documents: 1 "), std::string::npos) << next.out;
  window.Signal(SIGTERM);
  EXPECT_EQ(window.Wait().exitCode, 0);
}

// A batch run asked to end before its commit stops there and changes
// nothing.
TEST(ProgramTest, ABatchRunAskedToEndStopsBeforeItsCommit) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const std::string bytes = fixture.ExchangeBytes();
  test_support::PaytransProcess run({"--batch", "--config", WriteConfig(fixture).string()},
                                    {"PAYTRANS_STOP_AT=validated"});
  ASSERT_TRUE(run.WaitUntilStopped());
  run.Signal(SIGTERM);
  run.Continue();
  const ProcessOutcome ended = run.Wait();
  EXPECT_EQ(ended.exitCode, 1);
  EXPECT_NE(ended.err.find("The run was stopped by signal 15 before its documents were added to the database. "
                           "Nothing was changed."),
            std::string::npos)
      << ended.err;
  EXPECT_EQ(fixture.ExchangeBytes(), bytes);
  EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM FACIALFINCAPTION WHERE ID > 500")[0][0].ToInteger(), 0);
}

// A display that does not answer (a stale DISPLAY in a scheduled job): the
// run goes on without the window, as without a display, and says so.
TEST(ProgramTest, AnUnreachableDisplayRunsWithoutTheWindow) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const struct {
    const char* x;
    const char* wayland;
    const char* name;
  } cases[] = {{":87", "", ":87"}, {"", "paytrans-test-none", "paytrans-test-none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessOutcome outcome = test_support::RunPaytransProcess(
        {"--config", WriteConfig(fixture).string()},
        {"QT_QPA_PLATFORM=", std::string("DISPLAY=") + c.x, std::string("WAYLAND_DISPLAY=") + c.wayland,
         "XDG_RUNTIME_DIR=" + fixture.dir.Path().string()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string name = c.name;
    EXPECT_NE(
        outcome.err.find("paytrans: the display " + name + " does not answer, so paytrans runs without its window."),
        std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.out.rfind("Ждите!!!\nГотово!!!\n", 0), 0u) << outcome.out;
  }
}

// The program's own messages follow the user's language; the status lines
// and the ERROR texts it writes into the exchange files never do.
TEST(ProgramTest, SpeaksRussianInARussianLocaleAndEnglishOtherwise) {
  struct Case {
    std::vector<std::string> env;
    const char* summary;
    const char* failure;
    const char* usage;
    const char* rejected;  // the batch listing's line of the rejected document, to its error
  } cases[] = {
      {{"LANG=ru_RU.UTF-8"},
       "Перенесено документов: 1 (строк: 1). Отклонено документов: 1. Удалено строк без документа: 0.",
       "Недопустимое преобразование типа (Invalid variant type conversion): файл caption.DBF, строка 1, поле "
       "SOURCEFACI.\n",
       "Использование: paytrans",
       "\nОтклонён документ 1 от "},
      {{"LANG=C"},
       "Imported documents: 1 (lines: 1). Rejected documents: 1. Orphan lines removed: 0.",
       "Invalid variant type conversion: caption.DBF, row 1, field SOURCEFACI.\n",
       "Usage: paytrans",
       "\nRejected: document 1 of "},
      {{"LANG=en_US.UTF-8"},
       "Imported documents: 1",
       "Invalid variant type conversion: caption.DBF",
       "Usage:",
       "\nRejected: document 1 of "},
      {{"LANG=C", "LC_MESSAGES=ru_RU.UTF-8"},
       "Перенесено документов: 1",
       "Недопустимое преобразование типа",
       "Использование:",
       "\nОтклонён документ 1 от "},
  };
  for (const auto& c : cases) {
    const std::string name = c.env.back();
    ImportFixture good;
    good.AddHeader(With(OrdinaryHeader(1), "SOURCEFACI", 999));
    good.AddLine(Line(1, 1));
    good.AddHeader(OrdinaryHeader(2));
    good.AddLine(Line(2, 2));
    const ProcessOutcome done = RunBatchProcess(WriteConfig(good), c.env);
    EXPECT_EQ(done.exitCode, 0) << name << done.err;
    EXPECT_EQ(done.out.rfind(std::string("Ждите!!!\nГотово!!!\n") + c.summary, 0), 0u) << name << "\n" << done.out;
    const std::size_t listed = done.out.find(c.rejected);
    EXPECT_NE(listed, std::string::npos) << name << "\n" << done.out;
    EXPECT_NE(done.out.find(": Неверный Л.С.\n", listed), std::string::npos) << name << "\n" << done.out;
    EXPECT_EQ(test_support::FieldOf(good.Caption(), 0, "ERROR").ToText(), "Неверный Л.С.") << name;

    ImportFixture bad;
    bad.AddHeader(With(OrdinaryHeader(1), "SOURCEFACI", Value::Null()));
    const ProcessOutcome failed = RunBatchProcess(WriteConfig(bad), c.env);
    EXPECT_EQ(failed.out, "Ждите!!!\n") << name;
    EXPECT_EQ(failed.err.rfind(c.failure, 0), 0u) << name << "\n" << failed.err;

    const ProcessOutcome help = test_support::RunPaytransProcess({"--help"}, c.env);
    EXPECT_EQ(help.out.rfind(c.usage, 0), 0u) << name << "\n" << help.out;
  }
}

// The report and the run log after a good run and after a failed one.
TEST(ProgramTest, ReportAndRunLogOfGoodAndFailedRuns) {
  struct Case {
    const char* name;
    const char* sql;
    int exitCode;
    std::string report;  // JSON Lines, as written
    const char* logged;  // the outcome and counts in the log's line
  } cases[] = {
      {"good", "", 0,
       "{\"exchange_id\":\"1\",\"new_id\":\"901\",\"document\":\"1\",\"outcome\":\"imported\","
       "\"target_id\":\"901\",\"error\":\"\"}\n"
       "{\"exchange_id\":\"2\",\"new_id\":\"902\",\"document\":\"1\",\"outcome\":\"rejected\","
       "\"target_id\":\"\",\"error\":\"Неверный Л.С.\"}\n"
       "{\"run\":\"finished\",\"imported_documents\":1,\"imported_lines\":1,\"rejected_documents\":1,"
       "\"orphan_lines_removed\":0,\"lines_held_back\":0,\"recalled_rows_deleted\":0}\n",
       "\"outcome\":\"finished\",\"imported_documents\":1,\"imported_lines\":1,\"rejected_documents\":1,"
       "\"orphan_lines_removed\":0,\"lines_held_back\":0,\"recalled_rows_deleted\":0,\"error\":\"\"}\n"},
      {"failed", "DELETE FROM OPERATIONTYPECLS WHERE NAME = 'Чек';", 1,
       "{\"run\":\"failed\",\"error\":\"Invalid variant type conversion: OPERATIONTYPECLS has no row named "
       "\\\"Чек\\\"\"}\n",
       "\"outcome\":\"failed\",\"error\":\"Invalid variant type conversion: OPERATIONTYPECLS has no row named "
       "\\\"Чек\\\"\",\"failure_kind\":\"other\",\"exit_code\":1}\n"},
  };
  for (const auto& c : cases) {
    ImportFixture fixture(c.sql);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddHeader(With(OrdinaryHeader(2), "SOURCEFACI", 999));
    fixture.AddLine(Line(1, 1));
    const auto report = fixture.dir / "run.jsonl";
    std::ofstream(report) << "an older report\n";

    const ProcessOutcome outcome =
        test_support::RunPaytransProcess({"--batch", "--config",
                                          WriteConfig(fixture, fixture.database.string(), "secret",
                                                      fixture.exchange / ".." / fixture.exchange.filename())
                                              .string(),
                                          "--report", report.string()});

    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << ": " << outcome.err;
    EXPECT_EQ(test_support::FileText(report), c.report) << c.name;
    const std::string& log = outcome.runLog;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
    // The folder by its one name, though the settings go round by "..".
    EXPECT_NE(log.find("\"exchange_folder\":\"" + fixture.exchange.string() + "\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"target\":\"" + fixture.database.string() + " (user sysdba)\""), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.find("\"outcome\"")), c.logged) << c.name;
  }
}

// A report aimed at a file the run works with is refused before the run,
// however the path is written; nothing is changed.
TEST(ProgramTest, AReportOverTheRunsOwnFilesIsRefusedBeforeTheRun) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const auto config = WriteConfig(fixture);
  std::filesystem::create_symlink(fixture.exchange / "caption.DBF", fixture.dir / "link.csv");
  std::filesystem::create_hard_link(fixture.exchange / "detail.DBF", fixture.dir / "hard.csv");
  const std::filesystem::path places[] = {
      fixture.exchange / "caption.DBF",
      fixture.exchange / "DETAIL.dbf",
      fixture.dir / "link.csv",
      fixture.dir / "hard.csv",
      fixture.exchange / ".." / fixture.exchange.filename() / "caption.DBF",
      fixture.exchange / ".paytrans" / "report.csv",
      fixture.exchange / "paytrans.imports",
      config,
      fixture.dir / "." / config.filename(),
      fixture.database,
  };
  const std::string exchange = fixture.ExchangeBytes();
  const std::string settings = test_support::FileText(config);
  for (const auto& place : places) {
    const ProcessOutcome outcome =
        test_support::RunPaytransProcess({"--batch", "--config", config.string(), "--report", place.string()});
    EXPECT_EQ(outcome.exitCode, 2) << place;
    EXPECT_EQ(outcome.err.rfind("paytrans: The report cannot be written to " + place.string() + ": that is ", 0), 0u)
        << outcome.err;
  }
  EXPECT_EQ(fixture.ExchangeBytes(), exchange);
  EXPECT_EQ(test_support::FileText(config), settings);
  EXPECT_EQ(test_support::QueryRows(fixture.database, "SELECT COUNT(*) FROM FACIALFINCAPTION WHERE ID > 500"),
            std::vector<std::string>{"0"});
  EXPECT_TRUE(std::filesystem::is_symlink(fixture.dir / "link.csv"));
}

// A pipe, a device or the program's own standard output named as the report
// is written into, never replaced.
TEST(ProgramTest, AReportIntoAPipeOrADeviceIsWrittenIntoIt) {
  constexpr std::string_view kCsvStart =
      "\xEF\xBB\xBF"
      "exchange id,new id,document,outcome";
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const auto config = WriteConfig(fixture);

  const auto fifo = fixture.dir / "report.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string fromFifo;
  std::thread reader([&] { fromFifo = test_support::FileText(fifo); });
  const ProcessOutcome piped =
      test_support::RunPaytransProcess({"--batch", "--config", config.string(), "--report", fifo.string()});
  // A reader left waiting because nothing was written is let go.
  const int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0) ::close(unblock);
  reader.join();
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(fromFifo.rfind(kCsvStart, 0), 0u) << fromFifo;
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // The program's standard output, a pipe that the test reads.
  const ProcessOutcome toStdout = test_support::RunPaytransProcess(
      {"--batch", "--config", config.string(), "--report", "/dev/stdout"}, {}, {.outputToPipe = true});
  EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
  EXPECT_NE(toStdout.out.find(kCsvStart), std::string::npos) << toStdout.out;

  // A device node of the test's own, like /dev/null (only where the test
  // may make one).
  const auto device = fixture.dir / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    const ProcessOutcome intoDevice =
        test_support::RunPaytransProcess({"--batch", "--config", config.string(), "--report", device.string()});
    EXPECT_EQ(intoDevice.exitCode, 0) << intoDevice.err;
    EXPECT_TRUE(std::filesystem::is_character_file(device));
  }
}

// What the administrator reads in the run log: a report that could not be
// written after a good run is that run's error, and a start that failed
// names the exchange folder its settings give.
TEST(ProgramTest, TheRunLogTellsOfAnUnwrittenReportAndAFailedStart) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  const ProcessOutcome unreported = test_support::RunPaytransProcess(
      {"--batch", "--config", WriteConfig(fixture).string(), "--report", (fixture.dir / "none" / "run.csv").string()});
  EXPECT_EQ(unreported.exitCode, 1);
  EXPECT_NE(unreported.err.find("The documents were imported, but the report could not be written"), std::string::npos)
      << unreported.err;
  EXPECT_NE(unreported.runLog.find("\"outcome\":\"failed after the commit\",\"imported_documents\":1,"),
            std::string::npos)
      << unreported.runLog;
  EXPECT_NE(unreported.runLog.find("\"error\":\"The documents were imported, but the report could not be written"),
            std::string::npos)
      << unreported.runLog;

  const ProcessOutcome failedStart = RunBatchProcess(WriteConfig(fixture, (fixture.dir / "missing.fdb").string()));
  EXPECT_EQ(failedStart.exitCode, 1);
  EXPECT_NE(failedStart.runLog.find("\"exchange_folder\":\"" + fixture.exchange.string() + "\""), std::string::npos)
      << failedStart.runLog;
}

// Through the private Firebird server on 127.0.0.1, where the login counts.
TEST(ProgramServerTest, TheLoginDecidesAndThePasswordIsNeverShown) {
  const auto server = test_support::FindLoopbackServer();
  if (!server) GTEST_SKIP() << "no loopback server: run through ctest";
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  test_support::HandOverToServer(fixture.database);
  const std::string address = server->DatabaseAddress(fixture.database);
  const std::string bytes = fixture.ExchangeBytes();

  // A wrong password and none at all are told apart, naming the settings
  // file; the engine's own text follows for the administrator.
  const std::string wrong = "not-" + server->password;
  const std::string settings = (fixture.dir / "paytrans.ini").string();
  const struct {
    std::string password;
    std::string message;
  } refusals[] = {
      {wrong, "The database " + address + " does not accept the user sysdba with the password that the settings file " +
                  settings + " gives under [tolm]. Correct \"user\" or \"password\" there."},
      {"", "The settings file " + settings + " gives no password under [tolm] for the user sysdba, and the database " +
               address + " asks for one. Add \"password = ...\" under [tolm], or set ISC_PASSWORD."},
  };
  for (const auto& c : refusals) {
    const ProcessOutcome refused = RunBatchProcess(WriteConfig(fixture, address, c.password));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, c.message +
                               " The database engine says: Your user name and password are not defined. Ask your "
                               "database administrator to set up a Firebird login.\n");
    EXPECT_EQ((refused.out + refused.err).find(wrong), std::string::npos);
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
  }

  // A database the server cannot open, missing there or closed to the
  // server's user, is told in the program's words; a person must look.
  const std::filesystem::path closed = fixture.dir / "closed.fdb";
  std::ofstream(closed) << "not for the server";
  std::filesystem::permissions(closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const std::filesystem::path& file : {fixture.dir / "missing.fdb", closed}) {
    const std::string elsewhere = server->DatabaseAddress(file);
    const ProcessOutcome cannotOpen = RunBatchProcess(WriteConfig(fixture, elsewhere, server->password));
    EXPECT_EQ(cannotOpen.exitCode, 1);
    EXPECT_EQ(cannotOpen.err.rfind("The database server named by \"server\" under [tolm] in the settings file " +
                                       settings + " (" + elsewhere +
                                       ") cannot open the database file there: the file does not exist on the "
                                       "server's machine, or the user the server runs as may not read and write it.",
                                   0),
              0u)
        << cannotOpen.err;
    EXPECT_NE(cannotOpen.err.find(file == closed ? "Permission denied" : "No such file"), std::string::npos)
        << cannotOpen.err;
  }

  // The right password from the environment wins over the file's wrong one.
  const ProcessOutcome accepted =
      RunBatchProcess(WriteConfig(fixture, address, wrong), {"ISC_PASSWORD=" + server->password});
  EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
  EXPECT_EQ(accepted.out.substr(0, accepted.out.find("Imported")), "Ждите!!!\nГотово!!!\n");
  EXPECT_EQ((accepted.out + accepted.err).find(server->password), std::string::npos);
}

}  // namespace
}  // namespace paytrans
