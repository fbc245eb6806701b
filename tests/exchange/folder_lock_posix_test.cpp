// An exchange folder, or a lock file in it, that the user may not write is
// named as such, with the user and what to do, before anything is touched.
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange/folder_lock.h"
#include "tests/support/failure_of.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

// The user the refused cases run as: root writes anywhere, so a root test
// becomes nobody (65534) while the lock is tried; anyone else stays who they
// are.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_) {
      EXPECT_EQ(::seteuid(kNobody), 0);
    }
  }
  ~AsOrdinaryUser() {
    if (wasRoot_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  static constexpr uid_t kNobody = 65534;

 private:
  bool wasRoot_;
};

TEST(FolderLockTest, AFolderOrALockFileTheUserMayNotWriteIsNamed) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const struct {
    const char* name;
    bool lockFileThere;   // left by another user's paytrans, readable only
    std::string message;  // %1 the folder, %2 the user
  } cases[] = {
      {"read-only folder", false,
       "paytrans (user %2) may not write in the exchange folder %1. It keeps its lock file paytrans.lock there and "
       "marks the documents it imports in the exchange files, so it must be able to write there: make the folder "
       "writable for %2, then start paytrans again."},
      {"another user's lock file", true,
       "paytrans (user %2) may not write its lock file %1/paytrans.lock, which another user's paytrans made. Make "
       "it writable for %2, or remove it while no paytrans runs, then start paytrans again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = dir / c.name;
    std::filesystem::create_directory(folder);
    if (c.lockFileThere) {
      std::ofstream(folder / "paytrans.lock").put('\0');
      ASSERT_EQ(::chmod((folder / "paytrans.lock").c_str(), 0644), 0);
      ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    } else {
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    std::string failure;
    std::string user;
    {
      AsOrdinaryUser ordinary;
      user = ::getpwuid(::geteuid())->pw_name;
      failure = FailureOf([&] { FolderLock::Acquire(folder); });
    }
    std::string expected = c.message;
    expected.replace(expected.find("%1"), 2, folder.string());
    while (expected.find("%2") != std::string::npos) expected.replace(expected.find("%2"), 2, user);
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(std::filesystem::exists(folder / "paytrans.lock"), c.lockFileThere);
  }
}

}  // namespace
}  // namespace paytrans::test_support
