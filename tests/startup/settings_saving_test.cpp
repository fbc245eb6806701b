/*
 * Checks that settings written to disk lose nothing on the way. One test saves a table of
 * settings, parses the text of the file and compares it field by field; the other hands over
 * values that the file format would drop or misread, and expects a failure and no file. Both build
 * their input with Make and write only inside a temporary folder.
 */
#include "startup/settings_saving.h"

#include <gtest/gtest.h>

#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::FileText;
using test_support::TempDir;

// Fields beyond these four keep the defaults of Settings; a case that needs others sets them
// afterwards.
Settings Make(std::string folder, std::string server, std::string user, std::string password) {
  Settings settings;
  settings.exchangeFolder = folder;
  settings.server = std::move(server);
  settings.user = std::move(user);
  settings.password = std::move(password);
  return settings;
}

// Whatever the window saves, the next start reads back the same.
TEST(SettingsSavingTest, SavedSettingsReadBackTheSame) {
  // The =, ; and # in the password must come back as part of the value, neither splitting the line
  // nor starting a comment.
  Settings locks = Make("/srv/exchange", "db/3051:/srv/tolm.fdb", "clerk", "p=w;x #1");
  // One closed range and one open at the end. 4000000000 is above 2147483647, so a signed 32-bit
  // number on the way would spoil it.
  locks.recordLocks = {{0x7FFFFFFE, 0x7FFFFFFF}, {4000000000, std::nullopt}};
  locks.compactAfterRun = true;
  locks.historyYears = 3;
  locks.connectTimeout = 90;
  const struct {
    Settings settings;
    bool keepPassword;
  } cases[] = {
      {Make(R"(C:\1C\Обмен)", R"(C:\Program Files\TOLM\Tolmbase.gdb)", "sysdba", "masterkey"), true},
      {Make("/srv/обмен с 1С", "/var/lib/firebird/tolm.fdb", "SYSDBA", "; not a comment"), true},
      {locks, true},
      {locks, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    // The folder is not there for the first case, so saving has to create it; the later cases
    // replace the file of the case before.
    const auto file = dir / "new folder" / "paytrans.ini";
    SaveSettings(c.settings, c.keepPassword, file);
    const std::string text = FileText(file);
    EXPECT_EQ(text, SettingsText(c.settings, c.keepPassword));
    const Settings read = ParseSettings(text, file);
    EXPECT_EQ(read.exchangeFolder, c.settings.exchangeFolder) << text;
    EXPECT_EQ(read.recordLocks, c.settings.recordLocks);
    EXPECT_EQ(read.compactAfterRun, c.settings.compactAfterRun);
    EXPECT_EQ(read.historyYears, c.settings.historyYears);
    EXPECT_EQ(read.connectTimeout, c.settings.connectTimeout);
    EXPECT_EQ(read.server, c.settings.server);
    EXPECT_EQ(read.user, c.settings.user);
    // The last two cases save the same settings: with the password kept "p=w;x #1" comes back,
    // without it an empty one, and the other fields must not suffer.
    EXPECT_EQ(read.password, c.keepPassword ? c.settings.password : "");
  }
}

// A value the file cannot keep is refused with the field named, and nothing
// is written.
TEST(SettingsSavingTest, RefusesValuesTheFileCannotKeep) {
  // The carriage return ending "pass\r" is reported as a line break, not as a trailing blank,
  // while the tab in "secret\t" counts as a blank.
  const struct {
    Settings settings;
    std::string message;
  } cases[] = {
      {Make("", "/db.fdb", "u", ""), "Choose the exchange folder, the one that holds caption.DBF and detail.DBF."},
      {Make("/x", "", "u", ""),
       "Give the database: its file, or host:path of a database server (host/port:path with a port)."},
      {Make("/x", "/db.fdb", "", ""), "Give the database user."},
      {Make("/x\n[tolm]", "/db.fdb", "u", ""),
       "The field \"Exchange folder\" holds a line break, which a settings file cannot keep. Remove it."},
      {Make("/x", "/db.fdb", "u", "pass\r"),
       "The field \"Password\" holds a line break, which a settings file cannot keep. Remove it."},
      {Make("/x", " /db.fdb", "u", ""),
       "The field \"Database\" starts or ends with a blank, which a settings file drops. Remove the blank, or, for "
       "the password, do not keep it in the file."},
      {Make("/x", "/db.fdb", "u", "secret\t"),
       "The field \"Password\" starts or ends with a blank, which a settings file drops. Remove the blank, or, for "
       "the password, do not keep it in the file."},
  };
  TempDir dir;
  for (const auto& c : cases) {
    // The password is to be kept here, so that its field is checked too.
    EXPECT_EQ(FailureOf([&] { SaveSettings(c.settings, true, dir / "paytrans.ini"); }), c.message);
    EXPECT_FALSE(std::filesystem::exists(dir / "paytrans.ini"));
  }
}

}  // namespace
}  // namespace paytrans
