#include <iterator>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dbf/dbf_table.h"
#include "tests/support/dbf_test_tables.h"
#include "tests/support/temp_dir.h"

// What the codec keeps of a file's POSIX permissions when it saves it.
namespace paytrans {
namespace {

using test_support::MakeTable;
using test_support::TempDir;

TEST(DbfTableTest, SaveKeepsPermissionsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = MakeTable(dir, 1);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  DbfTable table = DbfTable::Open(path);
  table.Set(0, 0, 5);
  table.Save();
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  EXPECT_EQ(DbfTable::Open(path).Get(0, 0), Value(5));
}

}  // namespace
}  // namespace paytrans
