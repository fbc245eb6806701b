#include "platform/file_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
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

using test_support::TempDir;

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
// is, no other open gets through. On Linux the holder sees that another
// open was tried: its lease is being broken (on Windows the other open just
// fails).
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
    EXPECT_TRUE(alone.StillAlone());
    EXPECT_FALSE(OtherOpenGetsThrough(file));
#ifdef _WIN32
    EXPECT_TRUE(alone.StillAlone());
#else
    EXPECT_FALSE(alone.StillAlone());
#endif
    alone.WriteAt(0, "D");
    char first = 0;
    EXPECT_EQ(alone.ReadAt(0, &first, 1), 1u);
  }
  EXPECT_TRUE(OtherOpenGetsThrough(file));
}

// A producer's lock on the one byte at `offset`, taken through `file` as
// its platform's dBase programs lock a record.
bool LockRecordByte(FileHandle& file, std::uint64_t offset) {
#ifdef _WIN32
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
#else
  struct flock one {};
  one.l_type = F_WRLCK;
  one.l_whence = SEEK_SET;
  one.l_start = static_cast<off_t>(offset);
  one.l_len = 1;
  return ::fcntl(file.Get(), F_OFD_SETLK, &one) == 0;
#endif
}

// A producer's record lock holds paytrans off where paytrans locks: by
// default where the dBase dialects lock, and where the settings say. POSIX
// locks every byte, so every record lock is seen there.
TEST(FileLockTest, ARecordLockOfTheProducerIsSeenWhereTheRangesSayAndAlwaysOnPosix) {
#ifdef _WIN32
  constexpr bool kWholeFile = false;
#else
  constexpr bool kWholeFile = true;
#endif
  struct Case {
    const char* name;
    std::uint64_t producerLock;
    std::vector<LockRange> ranges;
    bool seen;
  } cases[] = {
      {"Clipper's record 5", 1000000005, kCommonRecordLockRanges, true},
      {"FoxPro's record 1", 0x7FFFFFFD, kCommonRecordLockRanges, true},
      {"dBase's record 1", 0xEFFFFFFE, kCommonRecordLockRanges, true},
      {"a 64-bit scheme", 0x7FFFFFFF00000001, kCommonRecordLockRanges, true},
      {"a row's own bytes", 100, kCommonRecordLockRanges, kWholeFile},
      {"a row's own bytes, set", 100, {{0, 999}}, true},
      {"Clipper's, not set", 1000000005, {{0, 999}, {0x7FFFFFF0, std::nullopt}}, kWholeFile},
      {"FoxPro's, the second range set", 0x7FFFFFFD, {{0, 999}, {0x7FFFFFF0, std::nullopt}}, true},
  };
  TempDir dir;
  const auto file = dir / "detail.DBF";
  std::ofstream(file, std::ios::binary) << "dBase bytes";
  for (const Case& c : cases) {
    FileHandle producer = OpenForWriting(file);
    ASSERT_TRUE(LockRecordByte(producer, c.producerLock)) << c.name;
    FileHandle run = OpenForWriting(file);
    EXPECT_EQ(TryLockContents(run, c.ranges), c.seen ? LockTry::kHeldByAnother : LockTry::kTaken) << c.name;
    // All or none: a run that was held off keeps no range locked.
    producer = FileHandle();
    if (!c.seen) continue;
    FileHandle again = OpenForWriting(file);
    EXPECT_EQ(TryLockContents(again, c.ranges), LockTry::kTaken) << c.name;
  }
}

}  // namespace
}  // namespace paytrans
