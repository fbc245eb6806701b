// Where paytrans finds its settings and keeps its run log on Windows, for a
// user whose folders have Cyrillic names: the environment's values, UTF-8
// texts, must name those folders, not their ANSI code page mangling.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8_path.h"
#include "run_record/run_log.h"
#include "startup/settings.h"
#include "tests/support/file_text.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using std::filesystem::path;
using test_support::FakeEnvironment;
using test_support::TempDir;

// The folders of one user, as Windows names them in the environment.
struct UserFolders {
  TempDir dir;
  const std::string root = Utf8FromPath(dir / "");
  const std::map<std::string, std::string> environment = {
      {"APPDATA", root + "Пользователи\\Бухгалтер\\AppData\\Roaming"},
      {"LOCALAPPDATA", root + "Пользователи\\Бухгалтер\\AppData\\Local"},
      {"PROGRAMDATA", root + "Общие данные"},
  };
  // The same places written as paths.
  const path own = dir / path(u8"Пользователи/Бухгалтер/AppData/Roaming/paytrans/paytrans.ini");
  const path machine = dir / path(u8"Общие данные/paytrans/paytrans.ini");
  const path named = dir / path(u8"Пользователи/Бухгалтер/мои настройки.ini");
  const path log = dir / path(u8"Пользователи/Бухгалтер/AppData/Local/paytrans/runs.log");
};

// The user's own settings first, then the machine's; PAYTRANS_CONFIG and
// --config before both. The settings window saves into the user's own.
TEST(WindowsPlacesTest, TheSettingsFile) {
  UserFolders user;
  struct Case {
    const char* what;
    bool ownThere, machineThere, namedInEnvironment, namedOnCommandLine;
    path expected;
  } cases[] = {
      {"the user's own before the machine's", true, true, false, false, user.own},
      {"the machine's for a user without their own", false, true, false, false, user.machine},
      {"the user's own, to be made, when neither is there", false, false, false, false, user.own},
      {"PAYTRANS_CONFIG before both", true, true, true, false, user.named},
      {"--config before all", true, true, true, true, user.named},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(user.own);
    std::filesystem::remove(user.machine);
    if (c.ownThere) test_support::WriteFile(user.own, "[1c]\npath = own\n", test_support::kPrivate);
    if (c.machineThere) test_support::WriteFile(user.machine, "[1c]\npath = machine\n", test_support::kPrivate);
    auto environment = user.environment;
    if (c.namedInEnvironment) environment["PAYTRANS_CONFIG"] = user.root + "Пользователи\\Бухгалтер\\мои настройки.ini";
    const std::optional<path> commandLine = c.namedOnCommandLine ? std::optional(user.named) : std::nullopt;
    EXPECT_EQ(SettingsFilePath(commandLine, FakeEnvironment(environment)), c.expected) << c.what;
    EXPECT_EQ(OwnSettingsFilePath(std::nullopt, FakeEnvironment(user.environment)), user.own) << c.what;
  }
  // The machine's settings are read from their Cyrillic folder, and a
  // relative exchange folder is taken from there.
  std::filesystem::remove(user.own);
  const Settings settings = LoadSettings(std::nullopt, FakeEnvironment(user.environment));
  EXPECT_EQ(settings.file, user.machine);
  EXPECT_EQ(settings.exchangeFolder, user.machine.parent_path() / "machine");
}

// The run log under %LOCALAPPDATA%, written there.
TEST(WindowsPlacesTest, TheRunLog) {
  UserFolders user;
  ASSERT_EQ(RunLogPath(FakeEnvironment(user.environment)), user.log);
  RunRecord record;
  record.user = "Бухгалтер";
  AppendRunRecord(user.log, record);
  EXPECT_EQ(test_support::FileText(user.log), RunRecordLine(record));
}

}  // namespace
}  // namespace paytrans
