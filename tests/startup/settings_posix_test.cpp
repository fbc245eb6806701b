#include <utility>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "startup/settings.h"
#include "startup/settings_saving.h"
#include "tests/support/failure_of.h"
#include "tests/support/russian_failure_of.h"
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

// The machine's settings (XDG_CONFIG_DIRS, /etc/xdg) are read by every user,
// so a password there is not to be made private but moved.
TEST(SettingsTest, APasswordInTheMachinesSettingsIsToldToMoveToTheUsersOwn) {
  TempDir dir;
  const auto system = dir / "xdg" / "paytrans" / "paytrans.ini";
  const auto own = dir / "home" / "paytrans" / "paytrans.ini";
  const auto environment =
      FakeEnvironment({{"XDG_CONFIG_HOME", (dir / "home").string()}, {"XDG_CONFIG_DIRS", (dir / "xdg").string()}});
  WriteFile(system, "[1c]\npath = /x\n[tolm]\npassword = s3cret-value\n", kReadable);
  EXPECT_EQ(FailureOf([&] { LoadSettings(std::nullopt, environment); }),
            "The settings file " + system.string() +
                " holds a password, but it is the settings of every user of this machine, which they must be able to "
                "read. Take the password out of it, and give it in a settings file of your own, " +
                own.string() + " (paytrans --settings writes one that only you can read), or in ISC_PASSWORD.");
  EXPECT_EQ(test_support::RussianFailureOf([&] { LoadSettings(std::nullopt, environment); }),
            "В файле настроек " + system.string() +
                " есть пароль, но это настройки всех пользователей этого компьютера, и все они должны его читать. "
                "Уберите из него пароль и укажите его в своём файле настроек " +
                own.string() + " (paytrans --settings создаст такой, доступный только вам) или в ISC_PASSWORD.");
  // Without a password it serves, and says where the user's own would be.
  WriteFile(system, "[1c]\npath = /x\n", kReadable);
  EXPECT_EQ(LoadSettings(std::nullopt, environment).ownFile, own);
  EXPECT_EQ(LoadSettings(system, environment).ownFile, std::filesystem::path());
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
