#include "platform/file_lock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8_path.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using testing::TempDir;

FileHandle OpenForWriting(const std::filesystem::path& file) {
  std::error_code error;
  FileHandle handle = FileHandle::Open(file, FileHandle::Access::kReadWrite, error);
  EXPECT_FALSE(error) << error.message();
  return handle;
}

bool LockContents(FileHandle& file) { return TryLockContents(file) == LockTry::kTaken; }

// Each lock holds off a second handle, even in the same process, until the
// first handle is closed; the exchange file's lock leaves its bytes
// readable through other handles, since paytrans reads the file it locked.
TEST(FileLockTest, ASecondHandleWaitsForTheFirstAndTheBytesStayReadable) {
  struct Case {
    const char* name;
    bool (*lock)(FileHandle&);
  } cases[] = {{"contents", LockContents}, {"whole file", TryLockWholeFile}};
  TempDir dir;
  const auto file = dir / PathFromUtf8("Выписка.DBF");
  std::ofstream(file, std::ios::binary) << "dBase bytes";
  for (const Case& c : cases) {
    FileHandle first = OpenForWriting(file);
    ASSERT_TRUE(c.lock(first)) << c.name;
    FileHandle second = OpenForWriting(file);
    EXPECT_FALSE(c.lock(second)) << c.name;

    std::error_code error;
    const FileHandle reader = FileHandle::Open(file, FileHandle::Access::kRead, error);
    ASSERT_FALSE(error) << error.message();
    char bytes[5] = {};
    EXPECT_EQ(reader.ReadAt(0, bytes, sizeof bytes), sizeof bytes) << c.name;
    EXPECT_EQ(std::string(bytes, sizeof bytes), "dBase") << c.name;

    first = FileHandle();
    EXPECT_TRUE(c.lock(second)) << c.name;
  }
}

// A lock file removed and made again under its name is no longer the file
// whose lock a holder has.
TEST(FileLockTest, AFileMadeAgainUnderTheNameIsAnotherFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps a lock file that is open from being removed.";
#endif
  TempDir dir;
  const auto file = dir / "paytrans.lock";
  std::error_code error;
  const FileHandle held = FileHandle::OpenOrCreate(file, error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_TRUE(IsFileAt(held, file));
  std::filesystem::remove(file);
  EXPECT_FALSE(IsFileAt(held, file));
  std::ofstream(file) << "";
  EXPECT_FALSE(IsFileAt(held, file));
}

TEST(FileLockTest, OpeningAMissingFileSaysItIsMissing) {
  TempDir dir;
  for (const auto& missing : {dir / "none.DBF", dir / "no folder" / "none.DBF"}) {
    std::error_code error;
    const FileHandle handle = FileHandle::Open(missing, FileHandle::Access::kReadWrite, error);
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_TRUE(IsMissingFile(error)) << missing << ": " << error.message();
  }
}

// Whether another open of `file` gets through now, without waiting.
bool OtherOpenGetsThrough(const std::filesystem::path& file) {
#ifdef _WIN32
  std::error_code error;
  return FileHandle::Open(file, FileHandle::Access::kRead, error).IsOpen();
#else
  // Without O_NONBLOCK an open waits for the holder to close its handle.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
#endif
}

// A file is held alone only while no other handle has it open, and while it
// is, no other open gets through.
TEST(FileLockTest, AFileIsHeldAloneOnlyWhenNoOtherHandleHasItOpen) {
  TempDir dir;
  const auto file = dir / PathFromUtf8("Выписка.DBF");
  std::ofstream(file, std::ios::binary) << "dBase bytes";
  std::error_code error;
  {
    const FileHandle other = FileHandle::Open(file, FileHandle::Access::kRead, error);
    ASSERT_FALSE(error) << error.message();
    const FileHandle alone = FileHandle::OpenAlone(file, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(alone.IsOpen());
  }
  {
    FileHandle alone = FileHandle::OpenAlone(file, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_FALSE(OtherOpenGetsThrough(file));
    alone.WriteAt(0, "D");
    char first = 0;
    EXPECT_EQ(alone.ReadAt(0, &first, 1), 1u);
  }
  EXPECT_TRUE(OtherOpenGetsThrough(file));
}

}  // namespace
}  // namespace paytrans
