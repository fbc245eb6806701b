// The exchange files where POSIX shows more than their bytes: the changes go
// into the very file (through a symbolic link, to every hard link), and the
// locks producers take with flock() and fcntl() are seen.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "dbf/dbf_table.h"
#include "exchange/run_journal.h"
#include "tests/support/failure_of.h"
#include "tests/support/sample_exchange.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

ino_t Inode(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_ino;
}

TEST(InPlaceChangesTest, ChangesReachTheFileThroughLinksAndStayInIt) {
  TempDir dir;
  const auto exchange = MakeExchange(dir, true);
  std::filesystem::create_hard_link(dir / "real" / "caption.DBF", dir / "copy.DBF");
  const ino_t before = Inode(dir / "real" / "caption.DBF");
  ExchangeTables tables = ExchangeTables::Open(exchange);
  RunJournal journal(exchange);
  journal.Write(FirstDocumentImported(tables));
  journal.MarkCommitted();
  journal.Apply(tables.Locks());
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_symlink(exchange / name));
    EXPECT_EQ(DbfTable::Open(dir / "real" / name).LiveRowCount(), 1u);
  }
  EXPECT_EQ(Inode(dir / "real" / "caption.DBF"), before);
  EXPECT_EQ(Documents(dir / "copy.DBF"), (std::vector<std::string>{"DOCNUMBER=102"}));
  EXPECT_FALSE(std::filesystem::exists(exchange / ".paytrans"));
}

// Producers that keep a table open hold a shared flock: the run shares it.
// A producer's PACK or ZAP holds it exclusively, and so does a producer's
// fcntl lock on any byte: the run waits, then gives up.
TEST(ExchangeFileLockTest, SharesWithOpenTablesAndWaitsForWriters) {
  TempDir dir;
  const auto exchange = MakeExchange(dir);
  const auto file = exchange / "detail.DBF";
  const std::string busy = "detail.DBF in " + exchange.string() + " is being written by another program";
  const struct {
    const char* name;
    bool (*lock)(int fd);
    bool refused;
  } cases[] = {
      {"shared flock", [](int fd) { return ::flock(fd, LOCK_SH) == 0; }, false},
      {"exclusive flock", [](int fd) { return ::flock(fd, LOCK_EX) == 0; }, true},
      {"fcntl lock of a record far out",
       [](int fd) {
         struct flock record {};
         record.l_type = F_WRLCK;
         record.l_whence = SEEK_SET;
         record.l_start = 1000000000 + 7;
         record.l_len = 1;
         return ::fcntl(fd, F_SETLK, &record) == 0;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int producer = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(producer, 0);
    ASSERT_TRUE(c.lock(producer));
    const std::string failure = FailureOf([&] { ExchangeFileLock::Acquire(file, std::chrono::milliseconds(200)); });
    ::close(producer);
    if (c.refused)
      EXPECT_EQ(failure.rfind(busy, 0), 0u) << failure;
    else
      EXPECT_EQ(failure, "(no failure)");
  }
}

}  // namespace
}  // namespace paytrans::test_support
