#include "window/window_run.h"

#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include "platform/termination_signals.h"
#include "platform/utf8_character_type.h"
#include "presentation/error_text.h"
#include "window/import_window.h"
#include "window/settings_at_start.h"
#include "window/termination_signals.h"
#include "window/translation.h"

namespace paytrans {

namespace {

constexpr const char* kApplicationName = "paytrans";

// Names the application and gives it the user's language. The character
// type the database client needs is set here, once, on this thread: Qt has
// just set the locale from the environment, and the run's thread must not
// change it while this one works.
void SetUp(QApplication& app) {
  app.setApplicationName(QString::fromUtf8(kApplicationName));
  UseUserLanguage(app);
  UseUtf8CharacterType();
}

// The message of a start-up that failed, nullopt after a good one. Lets
// StartDeclined through.
std::optional<std::string> StartUpError(const WindowStart& start) {
  try {
    start.startUp();
    return std::nullopt;
  } catch (const StartDeclined&) {
    throw;
  } catch (...) {
    return ErrorText(EscapedErrorMessage(std::current_exception()));
  }
}

}  // namespace

int RunImportWindow(const WindowStart& start, int& argc, char** argv) {
  QApplication app(argc, argv);
  SetUp(app);
  // The window reports how the program ends; closing it must not turn a
  // failed run into exit code 0.
  app.setQuitOnLastWindowClosed(false);

  ImportWindow form(start.job);
  QObject::connect(&form, &ImportWindow::ExitRequested, &app, [](int exitCode) { QCoreApplication::exit(exitCode); });

  std::optional<std::string> error;
  try {
    error = StartUpError(start);
  } catch (const StartDeclined&) {
    return 1;
  }
  if (error) {
    start.startFailed(*error);
    QMessageBox::critical(nullptr, QString::fromUtf8(kApplicationName), QString::fromStdString(*error));
    return 1;
  }
  TerminationSignals terminations;
  QObject::connect(&terminations, &TerminationSignals::Received, &form, [&form](int) { form.EndWhenNoRunWorks(); });
  form.show();
  return app.exec();
}

int RunSettingsWindow(const std::optional<std::filesystem::path>& configFile, int& argc, char** argv) {
  QApplication app(argc, argv);
  SetUp(app);
  return EditSettings(configFile);
}

}  // namespace paytrans
