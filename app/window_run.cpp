/*
 * Builds the form around a recorded job, starts the import session, and only then shows the form
 * and enters the event loop. The job reaches the session through a reference to a pointer that is
 * still empty when the form is built, so the session must be started before the job runs.
 */
#include "app/window_run.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>
#include <memory>

#include "app/error_text.h"
#include "app/import_session.h"
#include "app/import_window.h"
#include "app/recorded_job.h"
#include "app/termination_signals.h"
#include "app/translation.h"

namespace paytrans {

namespace {

constexpr const char* kApplicationName = "paytrans";

// Returns an empty text on success; when the start throws, `session` stays null, which is what the
// caller tests.
std::string StartUpError(const CommandLine& options, std::unique_ptr<ImportSession>& session) {
  try {
    session = ImportSession::Start(options.configFile);
    return {};
  } catch (...) {
    return ErrorText(EscapedErrorMessage(std::current_exception()));
  }
}

}  // namespace

int RunWindow(const CommandLine& options, int& argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QString::fromUtf8(kApplicationName));
  UseUserLanguage(app);
  // The window reports how the program ends; closing it must not turn a
  // failed run into exit code 0.
  app.setQuitOnLastWindowClosed(false);

  // Declared before the form so that it is destroyed after it: the form's job refers to this
  // variable.
  std::unique_ptr<ImportSession> session;
  const RecordPlaces places = RecordPlacesOf(options);
  ImportWindow form(RecordedJob([&session](RunEvents& events) { session->Run(events); }, session, places, std::cerr));
  QObject::connect(&form, &ImportWindow::ExitRequested, &app, [](int exitCode) { QCoreApplication::exit(exitCode); });

  const std::string error = StartUpError(options, session);
  if (!session) {
    RecordFailedStart(error, places, std::cerr);
    QMessageBox::critical(nullptr, QString::fromUtf8(kApplicationName), QString::fromStdString(error));
    return 1;
  }
  TerminationSignals terminations;
  QObject::connect(&terminations, &TerminationSignals::Received, &form, [&form](int) { form.EndWhenNoRunWorks(); });
  form.show();
  return app.exec();
}

}  // namespace paytrans
