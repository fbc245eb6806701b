// The built program, started as a user or a scheduler would start it.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/app_test.h"

namespace paytrans {
namespace {

struct Outcome {
  int exitCode = -1;
  QString out, err;
};

// Runs the built program through QProcess to its end; `withoutDisplay`
// removes every variable that would let it open a window.
Outcome RunPaytransQProcess(const QStringList& args, bool withoutDisplay = false) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (withoutDisplay) {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  }
  // The run log goes to a folder of the test's own.
  static QTemporaryDir state;
  env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
  // The messages these tests compare are the English ones.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(var);
  env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(PAYTRANS_PROGRAM), args);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

class PaytransProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // QProcess starts a program through a clone that shares this process's
  // memory until the exec; ThreadSanitizer (clang 14) cannot follow it and
  // stops the test process. These tests run no thread of the program's, so
  // the ThreadSanitizer build leaves them out.
  void init() {
#ifdef PAYTRANS_THREAD_SANITIZER
    QSKIP("QProcess cannot start a program under ThreadSanitizer");
#endif
  }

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
    };
    for (const auto& c : cases) {
      const QString name = c.args.join(' ');
      const Outcome o = RunPaytransQProcess(c.args, true);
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
    const Outcome o = RunPaytransQProcess({"--version"}, true);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QStringLiteral("paytrans " PAYTRANS_VERSION " (build ") + build + QStringLiteral(")\n"));
  }

  // A start-up error ends a run without a window with one line on standard
  // error, whether asked for with --batch or forced by a missing display.
  void ReportsStartUpErrorWithoutWindow() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.ini"));
    const Outcome batch = RunPaytransQProcess({"--batch", "--config", missing});
    QCOMPARE(batch.exitCode, 1);
    QCOMPARE(batch.out, QString());
    QVERIFY2(batch.err.contains(missing), qPrintable(batch.err));
    QVERIFY2(batch.err.endsWith('\n') && batch.err.count('\n') == 1, qPrintable(batch.err));
    const QChar last = batch.err.at(batch.err.size() - 2);
    QVERIFY2(last.unicode() <= '.', qPrintable(batch.err));

    const Outcome headless = RunPaytransQProcess({"--config", missing}, true);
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
      QProcess demo;
      demo.start(QStringLiteral(PAYTRANS_DEMO_TOOL), {folder});
      QVERIFY(demo.waitForFinished(-1));
      QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
      QStringList args = {"--config", folder + QStringLiteral("/paytrans.ini")};
      if (!withoutDisplay) args.prepend(QStringLiteral("--batch"));
      const Outcome o = RunPaytransQProcess(args, withoutDisplay);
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
