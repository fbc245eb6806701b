// An exchange folder shared by a group, used by two real users in turn, as
// an office sets it up (setgid, mode 2770, umask 002): what either user's
// run makes keeps the folder's group and a mode the group can use, the
// other replaces and removes it without a change of owner, and a lock held
// by one is named to the other. The users are numbers without accounts;
// root starts each member through setpriv.
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/user_names.h"
#include "tests/support/file_text.h"
#include "tests/support/paytrans_process.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

constexpr unsigned kOffice = 4400;
constexpr unsigned kAnna = 4401;
constexpr unsigned kBoris = 4402;

struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// folder_member run as `user`, a member of the office.
ProcessOutcome AsMember(unsigned user, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
                                  "--groups=" + std::to_string(kOffice), PAYTRANS_FOLDER_MEMBER};
  all.insert(all.end(), args.begin(), args.end());
  ProcessOptions options;
  options.program = "/usr/bin/setpriv";
  return PaytransProcess(all, {}, options).Wait();
}

void ExpectTheGroups(const std::filesystem::path& path, unsigned owner, mode_t mode) {
  SCOPED_TRACE(path.string());
  const struct stat info = StatOf(path);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, kOffice);
  EXPECT_EQ(info.st_mode & 07777, mode);
}

TEST(GroupFolderTest, TwoMembersTakeTurnsInAFolderTheirGroupShares) {
  if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "starts members as other users: needs root and setpriv";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const auto folder = dir / "exchange";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), 0, kOffice), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  const mode_t umaskBefore = ::umask(002);

  // Anna's run is killed with its journal in place.
  const ProcessOutcome anna = AsMember(kAnna, {folder.string(), "interrupt", "anna's record"});
  EXPECT_EQ(anna.exitCode, 0) << anna.err;
  ExpectTheGroups(folder / "paytrans.lock", kAnna, 0660);
  ExpectTheGroups(folder / "paytrans.imports", kAnna, 0660);
  ExpectTheGroups(folder / ".paytrans", kAnna, 02770);
  ExpectTheGroups(folder / ".paytrans" / "journal", kAnna, 0660);

  // Boris takes Anna's lock file, drops her journal and replaces her record.
  const ProcessOutcome boris = AsMember(kBoris, {folder.string(), "run", "boris's record"});
  EXPECT_EQ(boris.exitCode, 0) << boris.err;
  EXPECT_FALSE(std::filesystem::exists(folder / ".paytrans"));
  EXPECT_EQ(FileText(folder / "paytrans.imports"), "boris's record");
  ExpectTheGroups(folder / "paytrans.imports", kBoris, 0660);
  ExpectTheGroups(folder / "paytrans.lock", kAnna, 0660);

  // While Anna's run holds the folder, Boris is told whose run it is.
  {
    std::vector<std::string> args = {"--reuid=" + std::to_string(kAnna),
                                     "--regid=" + std::to_string(kAnna),
                                     "--groups=" + std::to_string(kOffice),
                                     PAYTRANS_FOLDER_MEMBER,
                                     folder.string(),
                                     "hold"};
    ProcessOptions options;
    options.program = "/usr/bin/setpriv";
    PaytransProcess holding(args, {}, options);
    ASSERT_TRUE(holding.WaitForOutput("held"));
    const ProcessOutcome refused = AsMember(kBoris, {folder.string(), "run", "too early"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Another paytrans, of the user " + std::to_string(kAnna) + " on " + CurrentHostName() +
                               ", is already importing from " + folder.string() +
                               ". Wait until it has finished, then start paytrans again.\n");
    holding.Kill();
  }
  EXPECT_EQ(FileText(folder / "paytrans.imports"), "boris's record");
  ::umask(umaskBefore);
}

}  // namespace
}  // namespace paytrans::test_support
