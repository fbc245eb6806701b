#include "platform/durable_replacement.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_handle.h"
#include "platform/file_lock.h"
#include "platform/utf8_path.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::TempDir;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Read(const FileHandle& file) {
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// The exchange folder and files may have Cyrillic names; the parts come
// together in order, and nothing but the file is left in the folder.
TEST(DurableReplacementTest, ReplacesAndMakesFilesUnderCyrillicNames) {
  TempDir dir;
  const auto folder = dir / PathFromUtf8("Обмен с бухгалтерией");
  std::filesystem::create_directories(folder);
  const auto file = folder / PathFromUtf8("Выписка.DBF");
  ReplaceDurably(file, {"new ", "file"});
  EXPECT_EQ(Bytes(file), "new file");
  ReplaceDurably(file, {"replaced", "", " once"});
  EXPECT_EQ(Bytes(file), "replaced once");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(Utf8FromPath(std::filesystem::directory_iterator(folder)->path().filename()), "Выписка.DBF");
  EXPECT_NO_THROW(FlushFolder(folder));
}

// A run replaces exchange files that it holds open and locked; the open
// handle goes on reading the old file, the name gives the new one.
TEST(DurableReplacementTest, AFileHeldOpenAndLockedIsReplaced) {
  TempDir dir;
  if (!ReplacesFilesHeldOpen(dir.Path()))
    GTEST_SKIP() << "This system cannot replace a file held open (wine, Windows before 10 1709, FAT).";
  const auto file = dir / "caption.DBF";
  std::ofstream(file, std::ios::binary) << "old bytes";
  std::error_code error;
  FileHandle held = FileHandle::Open(file, FileHandle::Access::kReadWrite, error);
  ASSERT_FALSE(error) << error.message();
  ASSERT_EQ(TryLockContents(held), LockTry::kTaken);
  ReplaceDurably(file, {"new bytes!"});
  EXPECT_EQ(Bytes(file), "new bytes!");
  EXPECT_EQ(Read(held), "old bytes");
}

TEST(DurableReplacementTest, AFailedReplacementLeavesNoTemporaryFile) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder" / "inside");
  EXPECT_THROW(ReplaceDurably(dir / "folder", {"bytes"}), std::system_error);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "folder"), {}), 1);
}

}  // namespace
}  // namespace paytrans
