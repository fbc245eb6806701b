#include "platform/file_privacy.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_readers.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::LetEveryoneRead;
using test_support::RunsUnderWine;
using test_support::TempDir;
using test_support::WriteOwnerOnlyFile;

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// A file only its owner may read is told from one every user may read.
TEST(FilePrivacyTest, FilesEveryoneMayReadAreFound) {
  TempDir dir;
  WriteOwnerOnlyFile(dir / "private.ini", "password = x\n");
  EXPECT_FALSE(OthersCanRead(dir / "private.ini"));
  std::ofstream(dir / "shared.ini") << "password = x\n";
  LetEveryoneRead(dir / "shared.ini");
  EXPECT_TRUE(OthersCanRead(dir / "shared.ini"));
  EXPECT_THROW(OthersCanRead(dir / "none.ini"), std::system_error);
}

// MakeOwnerOnly takes reading away from the others, whatever the folder
// would let the file inherit, and leaves it to its owner.
TEST(FilePrivacyTest, OwnerOnlyEndsOthersReading) {
  TempDir dir;
  const auto file = dir / "secret.ini";
  std::ofstream(file) << "password = x\n";
  LetEveryoneRead(file);
  MakeOwnerOnly(file);
  if (RunsUnderWine() && OthersCanRead(file))
    GTEST_SKIP() << "wine takes no access control list given to an existing file";
  EXPECT_FALSE(OthersCanRead(file));
  std::ofstream(file, std::ios::app) << "more\n";
  EXPECT_EQ(FirstLine(file), "password = x");
}

}  // namespace
}  // namespace paytrans
