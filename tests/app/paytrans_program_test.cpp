// The built program, started as a user or a scheduler would start it.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "tests/app/app_test.h"
#include "tests/support/paytrans_process.h"

namespace paytrans {
namespace {

// How a child ended and what it printed, as the texts Qt Test compares.
struct Outcome {
  int exitCode = -1;
  QString out, err;
};

// Runs `program` (the built paytrans unless another is named) with `args`
// to its end as test_support::RunPaytransProcess does, in English and with a
// run log of its own; `withoutDisplay` removes every variable that would let
// it open a window. The exit code is -1 when a signal ended it.
Outcome RunBuiltProgram(const QStringList& args, bool withoutDisplay = false, const char* program = PAYTRANS_BINARY) {
  std::vector<std::string> argv;
  for (const QString& arg : args) argv.push_back(arg.toStdString());
  const test_support::ProcessOutcome o =
      test_support::RunPaytransProcess(argv, {}, {.program = program, .withoutDisplay = withoutDisplay});
  return {o.exitCode, QString::fromStdString(o.out), QString::fromStdString(o.err)};
}

class PaytransProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void AnswersHelpVersionAndWrongOptions() {
    struct Case {
      QStringList args;
      int exitCode;
      QString out;  // The whole standard output, or its start when `prefix`.
      bool prefix;
      QStringList errParts;
    } cases[] = {
        {{"--version"}, 0, QStringLiteral("paytrans 2.0.0 (build " PAYTRANS_BUILD ")\n"), false, {}},
        {{"--help"}, 0, QStringLiteral("Usage: paytrans"), true, {}},
        {{"--batch", "--help"}, 0, QStringLiteral("Usage: paytrans"), true, {}},
        {{"-h"}, 0, QStringLiteral("Usage: paytrans"), true, {}},
        {{"--bogus"}, 2, QString(), false, {"unknown option: --bogus", "Try 'paytrans --help'"}},
        {{"--config"}, 2, QString(), false, {"--config needs a file name", "Try 'paytrans --help'"}},
        {{"--settings", "--config", "/nowhere/paytrans.ini"},
         1,
         QString(),
         false,
         {"the settings window needs a display", "/nowhere/paytrans.ini",
          "/usr/share/doc/paytrans/examples/paytrans.ini"}},
    };
    for (const auto& c : cases) {
      const QString name = c.args.join(' ');
      const Outcome o = RunBuiltProgram(c.args, true);
      QVERIFY2(o.exitCode == c.exitCode, qPrintable(name + ": " + o.err));
      QVERIFY2(c.prefix ? o.out.startsWith(c.out) : o.out == c.out, qPrintable(name + ": " + o.out));
      for (const QString& part : c.errParts) QVERIFY2(o.err.contains(part), qPrintable(name + ": " + o.err));
      if (c.errParts.isEmpty()) QVERIFY2(o.err.isEmpty(), qPrintable(name + ": " + o.err));
      // A wrong command line is told in two lines, not the whole help.
      if (c.exitCode == 2) QVERIFY2(o.err.count('\n') == 2, qPrintable(name + ": " + o.err));
    }
  }

  // --version names the build: what git describe said of the sources when
  // they were configured, or "unknown" outside a git checkout; one word
  // without brackets, so that the line reads unambiguously.
  void NamesTheBuildItCameFrom() {
    const QString build = QStringLiteral(PAYTRANS_BUILD);
    static const QRegularExpression kOneWord(QStringLiteral("^[^\\s()]+$"));
    QVERIFY2(kOneWord.match(build).hasMatch(), qPrintable(build));
    const Outcome o = RunBuiltProgram({"--version"}, true);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QStringLiteral("paytrans " PAYTRANS_VERSION " (build ") + build + QStringLiteral(")\n"));
  }

  // A start-up error ends a run without a window with one line on standard
  // error, whether asked for with --batch or forced by a missing display;
  // without a settings file, the line says how to make one.
  void ReportsStartUpErrorWithoutWindow() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.ini"));
    const Outcome batch = RunBuiltProgram({"--batch", "--config", missing});
    QCOMPARE(batch.exitCode, 1);
    QCOMPARE(batch.out, QString());
    QVERIFY2(batch.err.contains(missing), qPrintable(batch.err));
    // It says how to make one: the window, or the example and the manual.
    for (const char* way : {"paytrans --settings", "/usr/share/doc/paytrans/examples/paytrans.ini", "man paytrans"})
      QVERIFY2(batch.err.contains(QLatin1String(way)), qPrintable(batch.err));
    QVERIFY2(batch.err.endsWith('\n') && batch.err.count('\n') == 1, qPrintable(batch.err));
    const QChar last = batch.err.at(batch.err.size() - 2);
    QVERIFY2(last.unicode() <= '.', qPrintable(batch.err));

    const Outcome headless = RunBuiltProgram({"--config", missing}, true);
    QCOMPARE(headless.exitCode, 1);
    QCOMPARE(headless.out, QString());
    QCOMPARE(headless.err, batch.err);
  }

  // A run over the demo folder: the two status lines, and the same without
  // a display.
  void ImportsTheDemoWithoutWindow() {
#ifndef PAYTRANS_DEMO_TOOL
    QSKIP("the demo tool is not built");
#else
    QTemporaryDir dir;
    const QString expected = QStringLiteral("Ждите!!!\nГотово!!!\n");
    for (bool withoutDisplay : {false, true}) {
      const QString folder = dir.filePath(withoutDisplay ? QStringLiteral("headless") : QStringLiteral("batch"));
      const Outcome demo = RunBuiltProgram({folder}, false, PAYTRANS_DEMO_TOOL);
      QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
      QStringList args = {"--config", folder + QStringLiteral("/paytrans.ini")};
      if (!withoutDisplay) args.prepend(QStringLiteral("--batch"));
      const Outcome o = RunBuiltProgram(args, withoutDisplay);
      QVERIFY2(o.exitCode == 0, qPrintable(o.err));
      QVERIFY2(o.out.startsWith(expected + QStringLiteral("Imported documents: ")), qPrintable(o.out));
      QCOMPARE(o.err, QString());
    }
#endif
  }
};

PAYTRANS_APP_TEST(PaytransProgramTest);

}  // namespace
}  // namespace paytrans

#include "paytrans_program_test.moc"
