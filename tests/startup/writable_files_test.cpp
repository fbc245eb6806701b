// Exchange files that paytrans may not write are refused at start-up,
// before anything changes; every other file takes the run's changes in
// place, whatever names it has.
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "startup/exchange_and_target.h"
#include "tests/support/failure_of.h"
#include "tests/support/import_fixture.h"
#include "tests/support/import_state.h"
#include "tests/support/russian_failure_of.h"

namespace paytrans::test_support {
namespace {

using demo::Line;
using demo::OrdinaryHeader;

// Gives each test its own exchange folder and target database with one document of one line
// waiting, so that a start which wrongly goes ahead has something to change. Tests of a whole run
// go through fixture_.Run, directly or by ExpectRefused; tests of the folder itself alter the
// settings and call ExchangeAndTarget::Create.
class WritableFilesTest : public ::testing::Test {
 protected:
  WritableFilesTest() {
    fixture_.AddHeader(OrdinaryHeader(1, 101));
    fixture_.AddLine(Line(1, 1));
  }

  // The start fails with `expected` and leaves files and target as they were.
  void ExpectRefused(const std::string& expected) {
    // All three snapshots must be taken before the run. The generator is compared on its own
    // because a Firebird generator keeps its new value when a transaction is rolled back, so a run
    // that began and undid its work would still show there.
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
  // Root is needed to give files away, but root may also open a 0444 file for writing. The refusal
  // therefore has to come from the permission bits, not from an attempt to write that fails.
  if (::geteuid() != 0) GTEST_SKIP() << "the files are given to another user; checked as root";
  const auto caption = fixture_.exchange / "caption.DBF";
  ASSERT_EQ(::chmod(caption.c_str(), 0444), 0);
  const std::string start = "caption.DBF in " + fixture_.exchange.string() +
                            " is read-only for paytrans (user root). paytrans marks the documents it imports in this "
                            "file, so it must be able to write it: ";
  // The second owner, 65534, has to be known to the system as "nobody", since the expected advice
  // uses the name and not the number.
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
    // A group of -1 tells chown to leave the group as it is. The mode set before the loop stays
    // 0444 for both owners.
    ASSERT_EQ(::chown(caption.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    ExpectRefused(start + c.advice);
    struct stat info {};
    // A refused start must not help itself by making the file writable. The mask 07777 takes the
    // file type out of st_mode and leaves the permission bits to compare.
    ASSERT_EQ(::stat(caption.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
}

// "path" naming caption.DBF itself, not its folder.
TEST_F(WritableFilesTest, AFileGivenAsTheExchangeFolderIsNamedAsSuch) {
  Settings settings = fixture_.MakeSettings();
  settings.exchangeFolder = fixture_.exchange / "caption.DBF";
  // Set so that the message can name the settings file; this test does not write one, as Create is
  // given the settings ready made.
  settings.file = fixture_.dir / "paytrans.ini";
  const std::string bytes = fixture_.ExchangeBytes();
  EXPECT_EQ(FailureOf([&] { ExchangeAndTarget::Create(settings); }),
            "The exchange folder " + settings.exchangeFolder.string() +
                ", named by \"path\" under [1c] in the "
                "settings file " +
                settings.file.string() +
                ", is a file, not a folder. Name the folder that holds "
                "caption.DBF and detail.DBF there (for this file, " +
                fixture_.exchange.string() + "), then start paytrans again.");
  // A second start from the same settings: the failed first one must leave nothing behind that
  // changes the outcome.
  EXPECT_EQ(RussianFailureOf([&] { ExchangeAndTarget::Create(settings); }),
            "Папка обмена " + settings.exchangeFolder.string() +
                ", указанная в \"path\" в разделе [1c] файла "
                "настроек " +
                settings.file.string() +
                ", — это файл, а не папка. Укажите там папку, в которой лежат "
                "caption.DBF и detail.DBF (для этого файла — " +
                fixture_.exchange.string() + "), затем запустите paytrans снова.");
  EXPECT_EQ(fixture_.ExchangeBytes(), bytes);
}

// A file system mounted read-only is named by its mount, not blamed on the
// user's rights.
TEST_F(WritableFilesTest, AFolderOnAReadOnlyFileSystemIsNamedByItsMount) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file system is mounted for the test; checked as root";
  const std::filesystem::path mount = fixture_.dir / "read-only";
  std::filesystem::create_directory(mount);
  // A small file system of its own, so that turning it read-only touches nothing else. Even root
  // may be denied mounting, in a container for example, and then the test is skipped.
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::filesystem::path folder = mount / "обмен";
  std::filesystem::create_directory(folder);
  // The copies have to be made while the file system still takes writes, before the remount below.
  for (const char* name : {"caption.DBF", "detail.DBF"})
    std::filesystem::copy_file(fixture_.exchange / name, folder / name);
  // The result is kept and asserted only after the unmounting. A failed ASSERT leaves the test at
  // once, and the mount would then stay inside the temporary folder. For the same reason both
  // messages are collected first and compared at the end.
  const bool readOnly = ::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  Settings settings = fixture_.MakeSettings();
  settings.exchangeFolder = folder;
  const std::string english = FailureOf([&] { ExchangeAndTarget::Create(settings); });
  const std::string russian = RussianFailureOf([&] { ExchangeAndTarget::Create(settings); });
  ::umount2(mount.c_str(), MNT_DETACH);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(english, "The exchange folder " + folder.string() + " is on a file system mounted read-only at " +
                         mount.string() +
                         ". paytrans keeps its lock file paytrans.lock there and marks the documents it imports in "
                         "the exchange files, so it must be able to write there: have " +
                         mount.string() +
                         " mounted for writing, or copy the exchange files to a folder that can be written and name "
                         "it as \"path\" under [1c] in the settings, then start paytrans again.");
  EXPECT_EQ(russian, "Папка обмена " + folder.string() +
                         " лежит в файловой системе, смонтированной только для "
                         "чтения в " +
                         mount.string() +
                         ". paytrans держит там свой файл блокировки paytrans.lock и отмечает переносимые документы "
                         "в файлах обмена, поэтому ему нужно там писать: пусть " +
                         mount.string() +
                         " смонтируют для записи, или скопируйте файлы обмена в папку, доступную для записи, и "
                         "укажите её в \"path\" в разделе [1c] настроек, затем запустите paytrans снова.");
}

TEST_F(WritableFilesTest, AHardLinkedFileIsChangedUnderEveryName) {
  // Both names lead to the same file on disk. Were the run to write a new file and rename it over
  // detail.DBF, this name would keep the old contents.
  const auto other = fixture_.dir / "detail-copy.DBF";
  std::filesystem::create_hard_link(fixture_.exchange / "detail.DBF", other);
  fixture_.Run();
  // Read through the second name: the line added by the constructor is no longer live there, so
  // the run changed the shared file itself.
  EXPECT_EQ(DbfTable::Open(other).LiveRowCount(), 0u);
  EXPECT_EQ(fixture_.Query("SELECT COUNT(*) FROM FACIALFINDETAIL WHERE ID > 900").size(), 1u);
}

}  // namespace
}  // namespace paytrans::test_support
