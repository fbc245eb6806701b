// The run journal on real exchange files, without a target: the staged files
// are put in place through symbolic links and keep what the replaced files
// had; a journal that cannot be read keeps everything.
#include "exchange/run_journal.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "demo/demo_folder.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/producer_writes.h"
#include "tests/support/temp_dir.h"

namespace paytrans::testing {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

// An exchange folder with two documents; `real` holds the files when given,
// the folder then only links to them.
std::filesystem::path MakeExchange(const TempDir& dir, bool linked = false) {
  const auto files = dir / (linked ? "real" : "exchange");
  demo::CreateEmptyExchange(files);
  AppendInPlace(files / "caption.DBF", {OrdinaryHeader(1, 101), OrdinaryHeader(2, 102)});
  AppendInPlace(files / "detail.DBF", {Line(1, 1), Line(2, 2)});
  if (!linked) return files;
  const auto exchange = dir / "exchange";
  std::filesystem::create_directories(exchange);
  std::filesystem::create_symlink(files / "caption.DBF", exchange / "caption.DBF");
  std::filesystem::create_symlink("../real/detail.DBF", exchange / "detail.DBF");
  return exchange;
}

// Stages a run that imported document 101: its header and line deleted.
void StageFirstDocumentImported(RunJournal& journal, const std::filesystem::path& exchange) {
  ExchangeTables tables = ExchangeTables::Open(exchange);
  tables.Caption().Table().Delete(0);
  tables.Detail().Delete(0);
  journal.Stage(tables, RunJournal::Marker{"FACIALFINCAPTION", 501, 77});
  journal.CheckExchangeFiles();
  tables.Unlock();
}

std::vector<std::string> Documents(const std::filesystem::path& file) {
  return RowsOf(DbfTable::Open(file), {"DOCNUMBER"});
}

TEST(RunJournalTest, SymbolicLinksAreWrittenThrough) {
  TempDir dir;
  const auto exchange = MakeExchange(dir, true);
  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  journal.Complete();
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_symlink(exchange / name));
    EXPECT_EQ(DbfTable::Open(dir / "real" / name).LiveRowCount(), 1u);
  }
  EXPECT_EQ(Documents(dir / "real" / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
  EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
}

TEST(RunJournalTest, ReplacedFilesKeepOwnerModeAndAccessList) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  const auto caption = exchange / "caption.DBF";
  ASSERT_EQ(::chown(caption.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(caption.c_str(), 0660), 0);
  // user::rw- user:4323:rw- group::rw- mask::rw- other::---
  const std::uint32_t acl[] = {2,          0x00060001, 0xFFFFFFFF, 0x00060002, 4323,      0x00060004,
                               0xFFFFFFFF, 0x00060010, 0xFFFFFFFF, 0x00000020, 0xFFFFFFFF};
  const bool aclSet = ::setxattr(caption.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
  struct stat before {};
  ASSERT_EQ(::stat(caption.c_str(), &before), 0);

  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  journal.Complete();

  struct stat after {};
  ASSERT_EQ(::stat(caption.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not rewritten
  EXPECT_EQ(after.st_uid, 4321u);
  EXPECT_EQ(after.st_gid, 4322u);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  if (aclSet) {
    std::uint32_t kept[16] = {};
    EXPECT_EQ(::getxattr(caption.c_str(), "system.posix_acl_access", kept, sizeof kept),
              static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(std::vector<std::uint32_t>(kept, kept + std::size(acl)), std::vector<std::uint32_t>(acl, std::end(acl)));
  }
  EXPECT_EQ(Documents(caption), (std::vector<std::string>{"DOCNUMBER=102"}));
}

TEST(RunJournalTest, RowsAppendedAfterStagingFollowTheFinishedRows) {
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  AppendInPlace(exchange / "caption.DBF", {OrdinaryHeader(3, 301), OrdinaryHeader(4, 302)});
  journal.CheckExchangeFiles();
  journal.Complete();
  EXPECT_EQ(Documents(exchange / "caption.DBF"),
            (std::vector<std::string>{"DOCNUMBER=102", "DOCNUMBER=301", "DOCNUMBER=302"}));
  EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), 1u);
}

TEST(RunJournalTest, RowChangedAfterStagingFailsTheCheckAndComplete) {
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  RunJournal journal(exchange);
  StageFirstDocumentImported(journal, exchange);
  RewriteInPlace(exchange / "detail.DBF", 1, "NOTE", "Исправлено");
  const std::string detailBytes = FileText(exchange / "detail.DBF");
  EXPECT_EQ(FailureOf([&] { journal.CheckExchangeFiles(); }),
            "detail.DBF in " + exchange.string() +
                " was changed by another program while paytrans was importing: rows paytrans had read were changed "
                "or removed. Nothing was imported; start paytrans again.");
  const std::string failure = FailureOf([&] { journal.Complete(); });
  EXPECT_NE(failure.find("detail.DBF in " + exchange.string() + " was changed by another program after"),
            std::string::npos)
      << failure;
  EXPECT_NE(failure.find("kept in " + (exchange / ".paytrans").string()), std::string::npos) << failure;
  EXPECT_EQ(FileText(exchange / "detail.DBF"), detailBytes);
  // caption.DBF, unchanged by the producer, was put in place; detail.DBF kept
  // as the producer left it, its finished file kept.
  EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
  EXPECT_EQ(DbfTable::Open(exchange / "detail.DBF").LiveRowCount(), 2u);
  EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "detail.DBF"));
  EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "journal"));
}

// Journals that are damaged: nothing is decided from them, nothing dropped.
TEST(RunJournalTest, AJournalThatCannotBeReadKeepsEverything) {
  const std::string good = "file caption caption.DBF ";
  const std::string cases[] = {
      "",
      "garbage\n",
      "caption caption.DBF\ndetail detail.DBF\nmarker FACIALFINCAPTION 501\n",  // an older journal
      "@marker FACIALFINCAPTION 12abc 77\n",
      "@marker FACIALFINCAPTION 501 77x\n",
      "@marker FACIALFINCAPTION -501 77\n",
      "@marker FACIALFINCAPTION 501\n",
      "@marker ORGANIZATION 501 77\n",
      "@marker FACIALFINCAPTION; 501 77\n",
      "@marker none\n",  // no end line
      "@marker none\nend\nmore\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    RunJournal journal(exchange);
    StageFirstDocumentImported(journal, exchange);
    const auto journalFile = exchange / ".paytrans" / "journal";
    std::string written = text;
    if (!text.empty() && text[0] == '@') {
      // The real journal's file lines, then the damaged rest.
      const std::string real = FileText(journalFile);
      written = real.substr(0, real.find("marker ")) + text.substr(1);
    }
    std::ofstream(journalFile, std::ios::trunc) << written;
    const std::string bytes = ExchangeBytes(exchange);
    bool asked = false;
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { journal.Complete(); },
                                                                  [&] {
                                                                    journal.Recover([&](const RunJournal::Marker&) {
                                                                      asked = true;
                                                                      return RunJournal::MarkerRow::kWrittenByTheRun;
                                                                    });
                                                                  }}) {
      const std::string failure = FailureOf(attempt);
      EXPECT_EQ(failure.rfind("The journal of an interrupted run, " + journalFile.string() + ", cannot be read: ", 0),
                0u)
          << failure;
      EXPECT_NE(failure.find("kept in " + (exchange / ".paytrans").string()), std::string::npos) << failure;
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(ExchangeBytes(exchange), bytes);
    EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "caption.DBF"));
    EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "detail.DBF"));
  }
}

TEST(RunJournalTest, RecoverFollowsTheMarkerRow) {
  for (const auto row : {RunJournal::MarkerRow::kMissing, RunJournal::MarkerRow::kWrittenByTheRun,
                         RunJournal::MarkerRow::kWrittenByAnother}) {
    SCOPED_TRACE(static_cast<int>(row));
    TempDir dir;
    const auto exchange = MakeExchange(dir);
    const std::string bytes = ExchangeBytes(exchange);
    RunJournal journal(exchange);
    StageFirstDocumentImported(journal, exchange);
    RunJournal::Marker asked;
    const std::string failure = FailureOf([&] {
      RunJournal(exchange).Recover([&](const RunJournal::Marker& marker) {
        asked = marker;
        return row;
      });
    });
    EXPECT_EQ(asked.table, "FACIALFINCAPTION");
    EXPECT_EQ(asked.id, 501);
    EXPECT_EQ(asked.transaction, 77);
    switch (row) {
      case RunJournal::MarkerRow::kMissing:
        EXPECT_EQ(failure, "(no failure)");
        EXPECT_EQ(ExchangeBytes(exchange), bytes);
        EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
        break;
      case RunJournal::MarkerRow::kWrittenByTheRun:
        EXPECT_EQ(failure, "(no failure)");
        EXPECT_EQ(Documents(exchange / "caption.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
        EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
        break;
      case RunJournal::MarkerRow::kWrittenByAnother:
        EXPECT_NE(failure.find("the row with ID 501 in FACIALFINCAPTION"), std::string::npos) << failure;
        EXPECT_EQ(ExchangeBytes(exchange), bytes);
        EXPECT_TRUE(std::filesystem::exists(exchange / ".paytrans" / "journal"));
        break;
    }
  }
}

}  // namespace
}  // namespace paytrans::testing
