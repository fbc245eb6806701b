#include <gtest/gtest.h>

#include "platform/file_privacy.h"
#include "startup/settings.h"
#include "startup/settings_saving.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_readers.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_dir.h"

// What the settings make of a Windows file's access control list.
namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::FakeEnvironment;
using test_support::kPrivate;
using test_support::kReadable;
using test_support::TempDir;
using test_support::WriteFile;

// A password in a file Everyone may read is refused, saying how to make the
// file private, and never shown; the same file is accepted once it is the
// user's alone, or when it holds no password.
TEST(SettingsWindowsTest, RefusesAPasswordOthersCanReadWithoutShowingIt) {
  TempDir dir;
  const auto file = dir / "paytrans.ini";
  const std::string text = "[1c]\npath = C:\\x\n[tolm]\npassword = s3cret-value\n";
  WriteFile(file, text, kReadable);
  const std::string message = FailureOf([&] { LoadSettings(file, FakeEnvironment({})); });
  const std::string name = file.string();
  EXPECT_EQ(message, "The settings file " + name +
                         " holds a password but other users can read it. Make it private: in the file's Properties, "
                         "on the Security tab, leave access only to yourself, SYSTEM and Administrators; or run: "
                         "icacls \"" +
                         name +
                         "\" /inheritance:r /grant:r \"%USERNAME%\":F /remove *S-1-1-0 *S-1-5-11 *S-1-5-32-545 "
                         "*S-1-5-32-546");
  EXPECT_EQ(message.find("s3cret"), std::string::npos);

  WriteFile(file, text, kPrivate);
  EXPECT_EQ(LoadSettings(file, FakeEnvironment({})).password, "s3cret-value");
  WriteFile(file, "[1c]\npath = C:\\x\n", kReadable);
  EXPECT_NO_THROW(LoadSettings(file, FakeEnvironment({{"ISC_PASSWORD", "env"}})));
}

// Saved settings are the user's alone, even where the file they replace was
// readable by Everyone, so that the password they keep is accepted.
TEST(SettingsWindowsTest, SavingMakesTheFilePrivate) {
  TempDir dir;
  const auto file = dir / "paytrans.ini";
  WriteFile(file, "[1c]\npath = C:\\x\n", kReadable);
  Settings settings = LoadSettings(file, FakeEnvironment({}));
  settings.password = "s3cret";
  SaveSettings(settings, true, file);
  if (test_support::RunsUnderWine() && OthersCanRead(file))
    GTEST_SKIP() << "wine takes no access control list given to an existing file";
  EXPECT_FALSE(OthersCanRead(file));
  EXPECT_EQ(LoadSettings(file, FakeEnvironment({})).password, "s3cret");
}

}  // namespace
}  // namespace paytrans
