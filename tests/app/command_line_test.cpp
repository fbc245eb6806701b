/*
 * Feeds argument lists, without a program name, to ParseCommandLine and checks the result it
 * returns. One table holds accepted lines and the options they must produce, the other holds
 * refused lines and their exact error text. An empty error is what marks a line as accepted.
 */
#include "app/command_line.h"

#include <QTest>

#include "tests/app/app_test.h"

namespace paytrans {
namespace {

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Flags combine in any order: `--version --batch` sets both. A file name may follow its option
  // as the next argument or after '='; with '=' the rest is taken as it stands, so
  // `--report=--config` names a file called "--config".
  void ParsesValidCommandLines() {
    struct Case {
      std::vector<std::string> args;
      bool batch, help, version;
      std::optional<std::filesystem::path> configFile;
      // The defaults let a row stop at its last interesting field; an omitted one is still
      // compared, as absent or false.
      std::optional<std::filesystem::path> reportFile = std::nullopt;
      bool log = false;
      bool settings = false;
    } cases[] = {
        {{}, false, false, false, std::nullopt},
        {{"--batch"}, true, false, false, std::nullopt},
        {{"--help"}, false, true, false, std::nullopt},
        {{"--version", "--batch"}, true, false, true, std::nullopt},
        {{"--config", "/etc/paytrans.ini"}, false, false, false, "/etc/paytrans.ini"},
        {{"--batch", "--config=my settings.ini"}, true, false, false, "my settings.ini"},
        {{"--report", "run.csv", "--batch", "--config=a.ini"}, true, false, false, "a.ini", "run.csv"},
        {{"--report=--config"}, false, false, false, std::nullopt, "--config"},
        {{"--log"}, false, false, false, std::nullopt, std::nullopt, true},
        {{"--settings", "--config", "a.ini"}, false, false, false, "a.ini", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
      const ParsedCommandLine parsed = ParseCommandLine(c.args);
      // Checked before the options, so that an unexpected refusal shows the parser's own message
      // rather than a differing field.
      QVERIFY2(parsed.error.empty(), parsed.error.c_str());
      QCOMPARE(parsed.options.batch, c.batch);
      QCOMPARE(parsed.options.help, c.help);
      QCOMPARE(parsed.options.version, c.version);
      QCOMPARE(parsed.options.configFile, c.configFile);
      QCOMPARE(parsed.options.reportFile, c.reportFile);
      QCOMPARE(parsed.options.log, c.log);
      QCOMPARE(parsed.options.settings, c.settings);
    }
  }

  // An empty name after '=' counts as missing, and a repeated option is refused even when its two
  // uses are written differently. `--reports=a.csv` shows that beginning like a known option is
  // not enough, and the error quotes the whole argument.
  void RejectsWrongCommandLines() {
    struct Case {
      std::vector<std::string> args;
      std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--batch", "-x"}, "unknown option: -x"},
        {{"file.dbf"}, "unexpected argument: file.dbf"},
        {{"--config"}, "option --config needs a file name"},
        {{"--config="}, "option --config needs a file name"},
        {{"--config", "a.ini", "--config=b.ini"}, "option --config given twice"},
        {{"--report"}, "option --report needs a file name"},
        {{"--report=a.csv", "--report", "b.csv"}, "option --report given twice"},
        {{"--reports=a.csv"}, "unknown option: --reports=a.csv"},
    };
    // Only the error is compared; what the options hold after a refusal is left open.
    for (const auto& c : cases) QCOMPARE(ParseCommandLine(c.args).error, c.error);
  }
};

PAYTRANS_APP_TEST(CommandLineTest);

}  // namespace
}  // namespace paytrans

#include "command_line_test.moc"
