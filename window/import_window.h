#pragma once

#include <QFuture>
#include <QWidget>
#include <memory>
#include <string>

#include "import/run_summary.h"
#include "presentation/import_form_flow.h"
#include "presentation/import_form_layout.h"
#include "run_record/run_job.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QResizeEvent;

namespace paytrans {

class RejectedDocumentsView;

// The import window (object name "form2"): the status label ("Label1"), the
// button that ends the program ("Button1", "Хорошо!") and, once the run
// reports a pass done, a progress bar. A fixed 418 x 183 client area (at
// 96 dpi), centred when first shown, with a close box and no minimise or
// maximise box, on top of other windows while it is this small form. It turns the run's events into its
// label, button and error box. After a run that finished, a line under the
// status gives its counts; when documents were rejected, the window grows to
// show them in a table (RejectedDocumentsView) under the summary, with the
// button at the right of the table's buttons below it, and from then
// on it is an ordinary window, which the user may resize, maximise and
// minimise and other windows may cover: 760 x 439 (at 96 dpi) is its
// smallest size and the one it starts with until the user has given it
// another, which it remembers for the next start (RememberedWindowSize); the
// table takes the room the window gains. Once the run has ended, Enter and
// Esc act as the button does; before that they do nothing. After a run
// that failed, the status reads "Ошибка!!!" and the error stays under it,
// the window growing to show it whole, and the button ends the program.
// What each event does, and the sizes, are ImportFormFlow's and
// ImportFormLayout's, as in the Windows window; this class draws them.
class ImportWindow : public QWidget {
  Q_OBJECT

 public:
  // Where the one run of this start is.
  using State = FormState;

  // Builds the window hidden, in state Created, its label reading "Label1".
  // `job` runs once, on a worker thread, the first time the window becomes
  // active.
  explicit ImportWindow(RunJob job, QWidget* parent = nullptr);

  // Waits for a run that is still working, and remembers the window's size
  // when it showed rejected documents.
  ~ImportWindow() override;

  // For tests: where the run is now; Running from the first activation until
  // the window has shown how the run ended.
  State CurrentState() const { return flow_.State(); }

  // The exit code that ending the program now gives: 1 after a failed run,
  // 0 otherwise.
  int ExitCode() const;

  // Ends the program as the button does: at once while no run works, else
  // as soon as the run has ended, without the error box of a failed run.
  void EndWhenNoRunWorks();

 signals:
  // The user ended the program: with the button, or with the close box while
  // no run is working. `exitCode` is ExitCode() at that moment.
  void ExitRequested(int exitCode);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Events;

  void Do(FormAction action, const std::string& message = {});
  void StartRun();
  void ShowStarted();
  void ShowSummary(const RunSummary& summary);
  void ShowRejected(const RunSummary& summary);
  void AllowResizing();
  void PlaceRejected();
  void KeepCentre(const QPoint& centre);
  void ShowFailure(const std::string& message);
  void ShowError(const QString& error);
  void ShowStatus();
  void ShowProgress(int done, int total);
  void End();

  RunJob job_;
  ImportFormFlow flow_;
  ImportFormLayout layout_;
  bool shown_ = false;
  QLabel* statusLabel_;
  QPushButton* exitButton_;
  QProgressBar* progressBar_;
  QLabel* summaryLabel_;
  RejectedDocumentsView* rejectedView_ = nullptr;  // once documents were rejected
  std::unique_ptr<Events> events_;
  QFuture<void> run_;
};

}  // namespace paytrans
