#include "window/window_run.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <optional>
#include <string>

#include "presentation/error_text.h"
#include "window/import_window.h"
#include "window/termination_signals.h"
#include "window/translation.h"

namespace paytrans {

namespace {

constexpr const char* kApplicationName = "paytrans";

// The message of a start-up that failed, nullopt after a good one.
std::optional<std::string> StartUpError(const WindowStart& start) {
  try {
    start.startUp();
    return std::nullopt;
  } catch (...) {
    return ErrorText(EscapedErrorMessage(std::current_exception()));
  }
}

}  // namespace

int RunImportWindow(const WindowStart& start, int& argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QString::fromUtf8(kApplicationName));
  UseUserLanguage(app);
  // The window reports how the program ends; closing it must not turn a
  // failed run into exit code 0.
  app.setQuitOnLastWindowClosed(false);

  ImportWindow form(start.job);
  QObject::connect(&form, &ImportWindow::ExitRequested, &app, [](int exitCode) { QCoreApplication::exit(exitCode); });

  const std::optional<std::string> error = StartUpError(start);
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

}  // namespace paytrans
