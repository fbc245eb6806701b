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

TEST_F(WritableFilesTest, ReadOnlyFileIsRefused) {
  const auto caption = fixture_.exchange / "caption.DBF";
  ASSERT_EQ(::chmod(caption.c_str(), 0444), 0);
  const std::string user = ::geteuid() == 0 ? "root" : "";
  if (user.empty()) GTEST_SKIP() << "the message names the user; checked as root";
  ExpectRefused("caption.DBF in " + fixture_.exchange.string() +
                " is read-only for paytrans (user root). paytrans marks the documents it imports in this file, so "
                "it must be able to write it: make " +
                caption.string() + " writable for root (for instance chmod u+w), then start paytrans again.");
  struct stat info {};
  ASSERT_EQ(::stat(caption.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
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
