// Exchange files that paytrans may not write are refused at start-up,
// before anything changes; every other file takes the run's changes in
// place, whatever names it has.
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

class WritableFilesTest : public ::testing::Test {
 protected:
  WritableFilesTest() {
    fixture_.AddHeader(OrdinaryHeader(1, 101));
    fixture_.AddLine(Line(1, 1));
  }

  // The start fails with `expected` and leaves files and target as they were.
  void ExpectRefused(const std::string& expected) {
    const ImportState before = ReadImportState(fixture_.database, fixture_.exchange);
    const std::string bytes = fixture_.ExchangeBytes();
    const auto generator = fixture_.Generator();
    EXPECT_EQ(FailureOf([&] { fixture_.Run(); }), expected);
    EXPECT_EQ(ReadImportState(fixture_.database, fixture_.exchange), before);
    EXPECT_EQ(fixture_.ExchangeBytes(), bytes);
    EXPECT_EQ(fixture_.Generator(), generator);
  }

  ImportFixture fixture_;
};

// The advice fits the file's owner: the user's own file takes chmod, another
// user's needs that user or an administrator.
TEST_F(WritableFilesTest, ReadOnlyFileIsRefusedWithAdviceForItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "the files are given to another user; checked as root";
  const auto caption = fixture_.exchange / "caption.DBF";
  ASSERT_EQ(::chmod(caption.c_str(), 0444), 0);
  const std::string start = "caption.DBF in " + fixture_.exchange.string() +
                            " is read-only for paytrans (user root). paytrans marks the documents it imports in this "
                            "file, so it must be able to write it: ";
  const struct {
    uid_t owner;
    std::string advice;
  } cases[] = {
      {0, "make it writable with chmod u+w " + caption.string() + ", then start paytrans again."},
      {65534, caption.string() +
                  " belongs to the user nobody, so nobody or an administrator must make it writable for root, then "
                  "start paytrans again."},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(::chown(caption.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    ExpectRefused(start + c.advice);
    struct stat info {};
    ASSERT_EQ(::stat(caption.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
}

TEST_F(WritableFilesTest, AHardLinkedFileIsChangedUnderEveryName) {
  const auto other = fixture_.dir / "detail-copy.DBF";
  std::filesystem::create_hard_link(fixture_.exchange / "detail.DBF", other);
  fixture_.Run();
  EXPECT_EQ(DbfTable::Open(other).LiveRowCount(), 0u);
  EXPECT_EQ(fixture_.Query("SELECT COUNT(*) FROM FACIALFINDETAIL WHERE ID > 900").size(), 1u);
}

}  // namespace
}  // namespace paytrans::test_support
