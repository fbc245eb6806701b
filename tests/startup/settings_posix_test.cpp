#include <utility>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "startup/settings.h"
#include "startup/settings_saving.h"
#include "tests/support/failure_of.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_dir.h"

// What the settings make of POSIX permissions and special files, which a
// Windows build has not.
namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::FakeEnvironment;
using test_support::kPrivate;
using test_support::kReadable;
using test_support::TempDir;
using test_support::WriteFile;

// Saved settings are the user's alone, even where the file they replace
// was readable by all, so that the password they keep is accepted.
TEST(SettingsTest, SavingMakesTheFilePrivate) {
  TempDir dir;
  const auto file = dir / "paytrans.ini";
  WriteFile(file, "[1c]\npath = /x\n", kReadable);
  Settings settings = LoadSettings(file, FakeEnvironment({}));
  settings.password = "s3cret";
  SaveSettings(settings, true, file);
  EXPECT_EQ(std::filesystem::status(file).permissions(), kPrivate);
  EXPECT_EQ(LoadSettings(file, FakeEnvironment({})).password, "s3cret");
}

TEST(SettingsTest, RefusesAPasswordOthersCanReadWithoutShowingIt) {
  TempDir dir;
  const auto file = dir / "paytrans.ini";
  WriteFile(file, "[1c]\npath = /x\n[tolm]\npassword = s3cret-value\n", kReadable);
  const std::string message = FailureOf([&] { LoadSettings(file, FakeEnvironment({})); });
  EXPECT_EQ(message, "The settings file " + file.string() +
                         " holds a password but other users can read it; make it private with: chmod 600 " +
                         file.string());
  EXPECT_EQ(message.find("s3cret"), std::string::npos);

  // The same permissions are fine when the file holds no password.
  WriteFile(file, "[1c]\npath = /x\n", kReadable);
  EXPECT_NO_THROW(LoadSettings(file, FakeEnvironment({{"ISC_PASSWORD", "env"}})));
}

TEST(SettingsTest, APathThatIsNoFileIsNamedAsWhatItIs) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder.ini");
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
  for (const auto& [name, kind] : {std::pair{"folder.ini", "a folder"}, std::pair{"pipe.ini", "a pipe"}}) {
    const auto file = dir / name;
    EXPECT_EQ(
        FailureOf([&file] { LoadSettings(file, FakeEnvironment({})); }),
        "The settings file " + file.string() + " is " + kind + ". Name the settings file itself with --config FILE.");
  }
}

}  // namespace
}  // namespace paytrans
