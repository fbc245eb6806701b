// The run journal where POSIX keeps more than the file's bytes: a symbolic
// link is written through; the replaced file keeps its owner, mode and ACL.
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dbf/dbf_table.h"
#include "exchange/run_journal.h"
#include "tests/support/staged_exchange.h"
#include "tests/support/temp_dir.h"

namespace paytrans::testing {
namespace {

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

}  // namespace
}  // namespace paytrans::testing
