/*
 * Pins how settings text becomes a Settings value and which file that text comes from. The parsing
 * tests hand text straight to ParseSettings, with s.ini as a mere name for the messages. The
 * lookup tests ask SettingsFilePath with a made-up environment, and the loading tests write files
 * to a temporary folder and go through LoadSettings, which joins lookup, reading and the password
 * from the environment. The last two tests read the packaged examples, so a change of the format
 * or of the lookup order has to reach those files as well.
 */
#include "startup/settings.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "platform/utf8_path.h"
#ifdef _WIN32
#include "platform/windows/program_folder.h"
#endif
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::FakeEnvironment;
using test_support::kPrivate;
using test_support::TempDir;
using test_support::WriteFile;

TEST(SettingsTest, ParsesBothSectionsLiterallyAndKeepsDefaults) {
  // Section and key names match in either case ("[1C]", "Path"), and the blank after
  // "/srv/exchange" is dropped. A semicolon starts a comment at the head of a line but is plain
  // text inside the password. The unknown section [other] is passed over, whereas an unknown key
  // in [tolm] is refused, as RefusesMalformedFilesWithTheLine shows.
  const Settings full = ParseSettings(
      "; exchange with the producer\n[1C]\nPath = /srv/exchange \n\n[tolm]\n"
      "server = C:\\Base\\Tolm.gdb\nuser = clerk\npassword = p=w;x\nhistory_years = 5\n[other]\nanything = at all\n",
      "s.ini");
  EXPECT_EQ(full.exchangeFolder, "/srv/exchange");
  EXPECT_EQ(full.server, "C:\\Base\\Tolm.gdb");
  EXPECT_EQ(full.user, "clerk");
  EXPECT_EQ(full.password, "p=w;x");
  EXPECT_EQ(full.historyYears, 5);

  // The path alone is required. A password line with nothing after the sign is no error and gives
  // an empty password.
  const Settings minimal = ParseSettings("[1c]\npath=/x\n[tolm]\npassword =\n", "s.ini");
  EXPECT_EQ(minimal.server, R"(C:\Program Files\Varnel\TOLM\DataBase\Tolmbase.gdb)");
  EXPECT_EQ(minimal.user, "sysdba");
  EXPECT_EQ(minimal.password, "");
  EXPECT_EQ(minimal.recordLocks, kCommonRecordLockRanges);
  EXPECT_EQ(minimal.historyYears, 2);
}

// The producer's record-lock ranges: decimal or hexadecimal, closed or open
// at the end, several at once.
TEST(SettingsTest, RecordLockRanges) {
  // An end of nullopt stands for a range open at the end. Hexadecimal digits may be in either
  // case, blanks around numbers and commas are ignored, and both ends may be equal, as in 0-0.
  struct Case {
    const char* value;
    std::vector<LockRange> ranges;
  } cases[] = {
      {"1000000000-", {{1000000000, std::nullopt}}},
      {"0x7FFFFFFE-0x7fffffff", {{0x7FFFFFFE, 0x7FFFFFFF}}},
      {" 0-0 , 0xEFFFFFFF - ", {{0, 0}, {0xEFFFFFFF, std::nullopt}}},
  };
  for (const auto& c : cases) {
    // The value ends the text without a line break, so this also checks that an unfinished last
    // line is read.
    const Settings settings = ParseSettings(std::string("[1c]\npath = /x\nrecord_locks = ") + c.value, "s.ini");
    EXPECT_EQ(settings.recordLocks, c.ranges) << c.value;
  }
  // Each value breaks one rule: nothing at all, no dash, an end before its start, no digits after
  // 0x, an exponent, an empty item after the comma, no start, and a number beyond 64 bits, which
  // must be refused rather than wrapped round.
  for (const char* bad : {"", "1000000000", "5-4", "0x-", "1e9-", "1-2,", "-7", "99999999999999999999-"}) {
    // The message quotes the whole value, not just the item at fault: for "1-2," it shows both the
    // good range and the comma.
    EXPECT_EQ(FailureOf([&] { ParseSettings(std::string("[1c]\npath = /x\nrecord_locks = ") + bad, "s.ini"); }),
              std::string("settings file s.ini, line 3: record_locks must be byte ranges such as 1000000000- or "
                          "0x7FFFFFFE-0x7FFFFFFF (from-to, or from- for all after it), separated by commas, not \"") +
                  bad + "\".")
        << bad;
  }
}

// Compaction after a run: off unless asked for, yes or no in their usual
// spellings, anything else refused with the line.
TEST(SettingsTest, CompactAfterRun) {
  EXPECT_FALSE(ParseSettings("[1c]\npath = /x\n", "s.ini").compactAfterRun);
  // Letter case does not matter, as "Yes" and "OFF" show.
  for (const auto& [value, compact] : {std::pair{"yes", true}, std::pair{"Yes", true}, std::pair{"true", true},
                                       std::pair{"1", true}, std::pair{"no", false}, std::pair{"OFF", false}}) {
    const Settings settings =
        ParseSettings(std::string("[1c]\npath = /x\ncompact_after_run = ") + value + "\n", "s.ini");
    EXPECT_EQ(settings.compactAfterRun, compact) << value;
  }
  EXPECT_EQ(FailureOf([] { ParseSettings("[1c]\npath = /x\ncompact_after_run = sometimes\n", "s.ini"); }),
            "settings file s.ini, line 3: compact_after_run must be yes or no, not \"sometimes\".");
}

// How long a database server may take to answer: 20 s unless the file says
// otherwise, a whole number of seconds within bounds.
TEST(SettingsTest, ConnectionTimeout) {
  EXPECT_EQ(ParseSettings("[1c]\npath = /x\n", "s.ini").connectTimeout, 20);
  // 1 and 3600 are the bounds themselves and both are allowed; 0 and 3601 below lie just outside.
  // Blanks around the number are dropped.
  for (const auto& [value, seconds] : {std::pair{"5", 5}, std::pair{" 1 ", 1}, std::pair{"3600", 3600}})
    EXPECT_EQ(ParseSettings(std::string("[1c]\npath = /x\n[tolm]\ntimeout = ") + value, "s.ini").connectTimeout,
              seconds)
        << value;
  // "20s" and "1.5" begin with a good number, so reading digits up to the first other character is
  // not enough: the whole value has to be the number. 99999999999 does not fit 32 bits and must
  // not wrap into the range.
  for (const char* bad : {"", "0", "-5", "3601", "20s", "1.5", "99999999999"}) {
    EXPECT_EQ(FailureOf([&] { ParseSettings(std::string("[1c]\npath = /x\n[tolm]\ntimeout = ") + bad, "s.ini"); }),
              std::string("settings file s.ini, line 4: timeout under [tolm] must be a whole number of seconds from 1 "
                          "to 3600, not \"") +
                  bad + "\".")
        << bad;
  }
}

TEST(SettingsTest, RefusesMalformedFilesWithTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1c]\npath = /x\nnonsense\n", "settings file s.ini, line 3: expected a [section] or a key = value line."},
      {"[1c]\npath = /x\n[tolm]\nsever = a\n", "settings file s.ini, line 4: unknown setting \"sever\" in [tolm]."},
      {"[tolm]\nserver = a\n",
       "The settings file s.ini does not say where the exchange files are: add \"path = <folder>\" under [1c]."},
      {"[1c]\npath = /x\n[TOLM]\nserver = a\n; later\n[tolm]\nSERVER = b\n",
       "settings file s.ini, lines 4 and 7: \"server\" in [tolm] is set twice. Keep the line with the value meant."},
      {"[1c]\npath = /x\n[tolm]\nhistory_years = 0\n",
       "settings file s.ini, line 4: history_years must be a whole number of years from 1 to 100, not \"0\"."},
      {"[1c]\npath = /x\n[tolm]\nhistory_years = 2 years\n",
       "settings file s.ini, line 4: history_years must be a whole number of years from 1 to 100, not \"2 years\"."},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf([&] { ParseSettings(c.text, "s.ini"); }), c.message) << c.text;
}

TEST(SettingsTest, FileLookupOrder) {
  // Each case sets a place together with a later one, which must lose. An empty PAYTRANS_CONFIG
  // counts as not set, so the last case falls through to HOME. The test creates none of these
  // files: the path is the answer even where nothing is there yet.
  struct Case {
    std::optional<std::filesystem::path> commandLine;
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  } cases[] = {
      {"/a/cli.ini", {{"PAYTRANS_CONFIG", "/b/env.ini"}, {"HOME", "/h"}}, "/a/cli.ini"},
      {std::nullopt, {{"PAYTRANS_CONFIG", "/b/env.ini"}, {"XDG_CONFIG_HOME", "/x"}}, "/b/env.ini"},
      {std::nullopt, {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/x/paytrans/paytrans.ini"},
      {std::nullopt, {{"PAYTRANS_CONFIG", ""}, {"HOME", "/h"}}, "/h/.config/paytrans/paytrans.ini"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsFilePath(c.commandLine, FakeEnvironment(c.environment)), c.expected) << c.expected;
}

// A user without settings of their own gets the system's, from the first
// folder of XDG_CONFIG_DIRS that has them; their own, once made, win.
TEST(SettingsTest, TheSystemsSettingsServeAUserWithoutTheirOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has %PROGRAMDATA% in its place (windows_places_test.cpp)";
#endif
  TempDir dir;
  // Folder "a" comes first in XDG_CONFIG_DIRS but is never made, so the search has to go on to
  // "b".
  const auto system = dir / "b" / "paytrans" / "paytrans.ini";
  WriteFile(system, "[1c]\npath = /x\n", kPrivate);
  const auto environment = FakeEnvironment({{"XDG_CONFIG_HOME", (dir / "user").string()},
                                            {"XDG_CONFIG_DIRS", (dir / "a").string() + ":" + (dir / "b").string()}});
  EXPECT_EQ(SettingsFilePath(std::nullopt, environment), system);
  // Made only after the first lookup: the same environment must now give another answer, so the
  // lookup has to look at the disk on each call.
  const auto own = dir / "user" / "paytrans" / "paytrans.ini";
  WriteFile(own, "[1c]\npath = /y\n", kPrivate);
  EXPECT_EQ(SettingsFilePath(std::nullopt, environment), own);
}

TEST(SettingsTest, PasswordFromEnvironmentWinsAndRelativeFolderFollowsTheFile) {
  TempDir dir;
  const auto file = dir / "conf" / "paytrans.ini";
  WriteFile(file, "[1c]\npath = exchange\n[tolm]\npassword = fromfile\n", kPrivate);
  const Settings fromFile = LoadSettings(file, FakeEnvironment({}));
  EXPECT_EQ(fromFile.password, "fromfile");
  // A relative folder is taken from the folder of the settings file, not from the working
  // directory, so the result does not depend on where the program is started.
  EXPECT_EQ(fromFile.exchangeFolder, dir / "conf" / "exchange");
  // The file still says "fromfile", but ISC_PASSWORD wins. The file is found through
  // PAYTRANS_CONFIG this time, so both variables are tried in one load.
  EXPECT_EQ(LoadSettings(std::nullopt, FakeEnvironment({{"PAYTRANS_CONFIG", file.string()}, {"ISC_PASSWORD", "env"}}))
                .password,
            "env");
}

// The message names the installed example: on Windows the one the
// installer puts beside the program.
TEST(SettingsTest, MissingFileSaysWhereItLooked) {
  TempDir dir;
#ifdef _WIN32
  const std::string example = ProgramFolder() + "\\paytrans.ini";
  const std::string manual = "paytrans.txt beside paytrans.exe";
#else
  const std::string example = "/usr/share/doc/paytrans/examples/paytrans.ini";
  const std::string manual = "man paytrans";
#endif
  // A file named outright is not passed over for another place when it is missing; the load fails
  // and names it.
  EXPECT_EQ(FailureOf([&] { LoadSettings(dir / "none.ini", FakeEnvironment({})); }),
            "The settings file " + (dir / "none.ini").string() +
                " was not found. Set it up in the settings window: paytrans --settings; or copy the example " +
                example + " there and fill it in (see " + manual + "); or name another file with --config FILE.");
}

// Notepad saves UTF-8 with a byte-order mark; the first line is still read.
TEST(SettingsTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
  // Left in the text, the three bytes would stand before the bracket and the line would no longer
  // be a section head.
  EXPECT_EQ(ParseSettings("\xEF\xBB\xBF[1c]\npath = /srv/exchange\n", "s.ini").exchangeFolder, "/srv/exchange");
  TempDir dir;
  // The carriage returns must go as well, or one would become the last character of the folder's
  // name.
  WriteFile(dir / "bom.ini", "\xEF\xBB\xBF[1c]\r\npath = папка\r\n", kPrivate);
  // The settings are UTF-8 text: the folder is the one of that name on Windows too.
  EXPECT_EQ(LoadSettings(dir / "bom.ini", FakeEnvironment({})).exchangeFolder, dir / std::filesystem::path(u8"папка"));
}

// The example settings the packages install read as they say, the
// Windows one (UTF-8 with a byte-order mark and CRLF line ends, for
// Notepad) with its Cyrillic folder names.
TEST(SettingsTest, TheShippedExamplesRead) {
  struct Case {
    const char* file;
    const char* exchangeFolder;
    const char* server;
  } cases[] = {
      {"paytrans.ini", "/srv/exchange", "dbserver/3050:/var/lib/firebird/data/tolmbase.gdb"},
      {"windows/paytrans.ini", "C:\\Обмен", "localhost:C:\\Бухгалтерия\\База\\tolmbase.gdb"},
  };
  for (const auto& c : cases) {
    const auto file = std::filesystem::path(PAYTRANS_PACKAGING_DIR) / c.file;
    // ParseSettings leaves the folder as written. LoadSettings would put a relative one under the
    // file's folder, and on POSIX "C:\Обмен" is relative, so the Windows example could not be
    // checked there.
    const Settings settings = ParseSettings(test_support::FileText(file), file);
    // PathFromUtf8 is needed because on Windows a path made from a plain char string is read in
    // the ANSI code page, which would garble the Cyrillic name.
    EXPECT_EQ(settings.exchangeFolder, PathFromUtf8(c.exchangeFolder)) << c.file;
    EXPECT_EQ(settings.server, c.server) << c.file;
    EXPECT_EQ(settings.user, "sysdba") << c.file;
    EXPECT_EQ(settings.password, "") << c.file;
  }
  const std::string windows =
      test_support::FileText(std::filesystem::path(PAYTRANS_PACKAGING_DIR) / "windows/paytrans.ini");
  EXPECT_TRUE(windows.starts_with("\xEF\xBB\xBF"));
  // Drops every CR and puts one before each LF. The result equals the file only if each LF had
  // exactly one CR before it and no CR stood elsewhere: "a\nb\r\n" becomes "a\r\nb\r\n" and
  // differs.
  std::string crlf;
  for (const char c : windows)
    if (c != '\r') crlf += c == '\n' ? "\r\n" : std::string(1, c);
  EXPECT_EQ(windows, crlf) << "every line of the Windows example ends in CR LF";
}

// The example tells every place the settings are read from, in the order
// SettingsFilePath takes them.
TEST(SettingsTest, TheExampleNamesEveryPlaceOfTheSettings) {
  const std::string example = test_support::FileText(std::filesystem::path(PAYTRANS_PACKAGING_DIR) / "paytrans.ini");
  std::size_t after = 0;
  for (const char* place : {"--config FILE", "PAYTRANS_CONFIG", "$XDG_CONFIG_HOME/paytrans/paytrans.ini",
                            "~/.config/paytrans/paytrans.ini", "$XDG_CONFIG_DIRS", "/etc/xdg/paytrans/paytrans.ini"}) {
    // Each search starts where the last place was found, so a place named only earlier in the text
    // counts as missing. The assertion has to stop the test, since npos as the next start would
    // make the later searches fail too.
    const std::size_t at = example.find(place, after);
    ASSERT_NE(at, std::string::npos) << place << " missing, or out of order";
    after = at;
  }
}

}  // namespace
}  // namespace paytrans
