// Runs every registered Qt Test class in one QApplication.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/app_test.h"

namespace paytrans::test_support {

std::vector<AppTestFactory>& AppTests() {
  static std::vector<AppTestFactory> tests;
  return tests;
}

bool RegisterAppTest(AppTestFactory factory) {
  AppTests().push_back(std::move(factory));
  return true;
}

}  // namespace paytrans::test_support

namespace {

// Whether `test` has a test function named on the command line, or none is
// named. Qt Test would report every other class as failing for not having it.
bool Selected(const QObject& test, const QStringList& args) {
  bool anyNamed = false;
  for (const QString& arg : args.mid(1)) {
    if (arg.startsWith('-')) continue;
    anyNamed = true;
    const QByteArray function = arg.section(':', 0, 0).toUtf8() + "()";
    if (test.metaObject()->indexOfSlot(function.constData()) >= 0) return true;
  }
  return !anyNamed;
}

}  // namespace

int main(int argc, char** argv) {
  // What the window remembers, and the settings of the programs the tests
  // start, go to a folder of the tests' own, never into the user's.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("paytrans"));
  const QStringList args = QCoreApplication::arguments();
  int failures = 0;
  for (const auto& make : paytrans::test_support::AppTests()) {
    std::unique_ptr<QObject> test = make();
    if (Selected(*test, args)) failures += QTest::qExec(test.get(), argc, argv);
  }
  return failures == 0 ? 0 : 1;
}
