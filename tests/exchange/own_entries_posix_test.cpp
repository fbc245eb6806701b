// What paytrans keeps in the exchange folder (paytrans.lock,
// paytrans.imports, .paytrans and its journal): never readable by others,
// made for the folder's group where the folder is shared by one, and never
// taken from a link, a second name or another user's file planted there.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange/folder_lock.h"
#include "exchange/import_record.h"
#include "exchange/run_journal.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {
namespace {

// lstat describes a symbolic link itself, not what it points to. When the call fails, the
// expectation is recorded and the zeroed struct is returned, so callers compare against zeros
// instead of stray memory.
struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// The umask for the scope.
class Umask {
 public:
  // umask() installs the new mask and returns the one before, so one call both sets and remembers
  // it. The mask belongs to the whole process: unless the destructor put it back, the next case's
  // folder would be made under it.
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t before_;
};

// Leaves in `folder` what a run leaves: the lock, the record of imports and
// (still held) the journal in .paytrans.
void LeaveOwnFiles(const std::filesystem::path& folder, const std::function<void()>& whileJournalled) {
  const auto lock = FolderLock::Acquire(folder);
  lock->Folder()->ReplaceOwnFile(kImportRecordFile, {"imports"});
  RunJournal journal(lock->Folder());
  journal.Write(JournalRecord{});
  // The callback has to run between Write and Discard, because the work folder and its journal are
  // expected to be gone once the journal is discarded.
  whileJournalled();
  journal.Discard();
}

TEST(OwnEntriesTest, WhatPaytransMakesIsTheUsersAloneOrTheSharingGroups) {
  TempDir dir;
  // With group 0 the folder is given to 4400, so the setgid cases can tell the folder's group from
  // the process's own. Otherwise the process's own group is used, which needs no privilege, and
  // both expected groups are then the same.
  const gid_t group = ::getegid() == 0 ? 4400 : ::getegid();
  const struct {
    const char* name;
    mode_t folderMode;
    mode_t umask;
    // In a group folder the umask still takes bits away: 0660 under 027 becomes 0640, and 02770
    // becomes 02750. In a private folder even umask 000 must leave 0600 and 0700.
    mode_t fileMode;
    mode_t workFolderMode;
  } cases[] = {
      {"private folder, umask 022", 0755, 022, 0600, 0700},
      {"private folder, umask 000", 0755, 0, 0600, 0700},
      {"group folder, umask 002", 02770, 002, 0660, 02770},
      {"group folder, umask 027", 02770, 027, 0640, 02750},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = dir / c.name;
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), group), 0);
    // Sets the mode exactly, since what create_directory gives is cut by the umask in force. The
    // case's own umask starts after this, so it bears on what paytrans makes and not on the
    // folder.
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    Umask mask(c.umask);
    // The folder's group where its setgid bit says so, else the user's.
    const gid_t expectedGroup = (c.folderMode & S_ISGID) != 0 ? group : ::getegid();
    LeaveOwnFiles(folder, [&] {
      const auto work = StatOf(folder / ".paytrans");
      // 07777 drops the file type from st_mode but keeps the setgid bit, which the 02770 and 02750
      // cases compare.
      EXPECT_EQ(work.st_mode & 07777, c.workFolderMode);
      EXPECT_EQ(work.st_gid, expectedGroup);
      EXPECT_EQ(StatOf(folder / ".paytrans" / "journal").st_mode & 07777, c.fileMode);
    });
    for (const char* name : {"paytrans.lock", "paytrans.imports"}) {
      SCOPED_TRACE(name);
      const auto made = StatOf(folder / name);
      EXPECT_EQ(made.st_mode & 07777, c.fileMode);
      EXPECT_EQ(made.st_gid, expectedGroup);
      EXPECT_EQ(made.st_uid, ::geteuid());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / ".paytrans"));
  }
}

// Whatever stands planted at one of paytrans's own names is refused, named,
// and neither it nor what it names is touched.
TEST(OwnEntriesTest, PlantedEntriesAtOwnNamesAreRefusedAndLeftAlone) {
  TempDir dir;
  const auto elsewhere = dir / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0700), 0);
  std::ofstream(elsewhere / "precious") << "precious";
  std::filesystem::create_directory(elsewhere / "folder");
  std::ofstream(elsewhere / "folder" / "journal") << "someone's journal";

  const auto link = [&](const char* target) {
    // The returned function outlives this call, so it copies the target pointer and the path
    // instead of referring to them.
    return [=](const std::filesystem::path& at) { std::filesystem::create_symlink(elsewhere / target, at); };
  };
  const auto hardLink = [&](const std::filesystem::path& at) {
    std::filesystem::create_hard_link(elsewhere / "precious", at);
  };
  // Opening a pipe can block until someone opens its other end, so this case would hang if the
  // lock file were opened that way before it is judged.
  const auto pipe = [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); };
  // Giving a file to another user takes root, hence asRootOnly in the cases that use this. A
  // failed ASSERT_EQ here leaves the lambda, not the test.
  const auto foreign = [](const std::filesystem::path& at) {
    std::ofstream(at) << "foreign";
    ASSERT_EQ(::chown(at.c_str(), 4321, 4321), 0);
  };
  const auto folderLock = [](const std::filesystem::path& f) { FolderLock::Acquire(f); };
  const auto imports = [](const std::filesystem::path& f) { ReadImportRecord(f); };
  const auto journal = [](const std::filesystem::path& f) { RunJournal(f).Pending(); };
  // The linked folder holds a file named journal, so a Discard that followed the link would delete
  // it; the check of its text below would show that.
  const auto discard = [](const std::filesystem::path& f) { RunJournal(f).Discard(); };
  const std::string kLink = " is a symbolic link.";
  const std::string kNotPlain = " is not a plain file with a single name";
  const std::string kForeignOwner = " belongs to the user 4321";
  const struct {
    const char* name;
    const char* entry;
    std::function<void(const std::filesystem::path&)> plant;
    std::function<void(const std::filesystem::path&)> use;
    std::string refusal;
    bool asRootOnly;
  } cases[] = {
      {"lock file a link", "paytrans.lock", link("precious"), folderLock, kLink, false},
      {"lock file a link to nothing", "paytrans.lock", link("missing"), folderLock, kLink, false},
      {"lock file a second name", "paytrans.lock", hardLink, folderLock, kNotPlain, false},
      {"lock file a pipe", "paytrans.lock", pipe, folderLock, kNotPlain, false},
      {"lock file another user's", "paytrans.lock", foreign, folderLock, kForeignOwner, true},
      {"record of imports a link", "paytrans.imports", link("precious"), imports, kLink, false},
      {"record of imports another user's", "paytrans.imports", foreign, imports, kForeignOwner, true},
      {"work folder a link", ".paytrans", link("folder"), journal, kLink, false},
      {"work folder a link, dropped", ".paytrans", link("folder"), discard, kLink, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asRootOnly && ::geteuid() != 0) continue;
    const auto folder = dir / c.name;
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    c.plant(folder / c.entry);
    const std::string failure = FailureOf([&] { c.use(folder); });
    EXPECT_NE(failure.find(c.entry + (" in " + folder.string()) + c.refusal), std::string::npos) << failure;
    EXPECT_EQ(FileText(elsewhere / "precious"), "precious");
    EXPECT_EQ(FileText(elsewhere / "folder" / "journal"), "someone's journal");
    // Creating a file through a dangling link makes the link's target, so this shows that the lock
    // was not created that way.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "missing"));
    // symlink_status looks at the entry itself; exists() on the path would follow the link to
    // nothing and report it absent.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / c.entry)));
  }
}

// Root refuses any folder everyone may write; another user one without the
// sticky bit (root's test becomes nobody for that).
TEST(OwnEntriesTest, AFolderEveryoneMayWriteIsRefused) {
  TempDir dir;
  // Lets the user switched to below pass through the temporary directory to reach the folder under
  // test.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const auto open = dir / "open";
  std::filesystem::create_directory(open);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const uid_t user = ::geteuid();
  if (user == 0) {
    // Changes the effective user and leaves the real one root, which is what allows the switch
    // back right after the attempt.
    ASSERT_EQ(::seteuid(65534), 0);
  }
  const std::string withoutSticky = FailureOf([&] { FolderLock::Acquire(open); });
  if (user == 0) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_EQ(withoutSticky,
            "The exchange folder " + open.string() +
                " may be written by every user of this computer and has no sticky bit, so anyone could remove or "
                "replace the files paytrans keeps there. Nothing was changed. Take the write permission away from "
                "the others (chmod o-w " +
                open.string() +
                "), or share the folder with a group as the manual describes, then start paytrans again.");
  // In a sticky folder users cannot remove or rename each other's files, so an ordinary user is
  // let in here while root is still refused.
  ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
  const std::string sticky = FailureOf([&] { FolderLock::Acquire(open); });
  if (::geteuid() == 0)
    EXPECT_EQ(sticky.rfind("The exchange folder " + open.string() +
                               " may be written by every user of this computer, and paytrans runs as root",
                           0),
              0u)
        << sticky;
  else
    EXPECT_EQ(sticky, "(no failure)");
  // A refusal must come before the lock file is made: root was refused both times and leaves none,
  // another user has it from the second attempt.
  EXPECT_EQ(std::filesystem::exists(open / "paytrans.lock"), ::geteuid() != 0);
}

}  // namespace
}  // namespace paytrans::test_support
