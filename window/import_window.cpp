#include "window/import_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "presentation/error_text.h"
#include "presentation/import_form.h"
#include "presentation/status_texts.h"
#include "presentation/summary_text.h"
#include "window/form_font.h"
#include "window/rejected_documents_view.h"
#include "window/remembered_window_size.h"
#include "window/worker_hand_over.h"

namespace paytrans {

namespace {

constexpr const char* kErrorCaption = "paytrans";

QRect ToQt(const FormBox& box) { return {box.left, box.top, box.width, box.height}; }
QSize ToQt(const FormSize& size) { return {size.width, size.height}; }

}  // namespace

// Runs on the worker thread: it never touches a widget, it queues each event
// to the window's thread. Passes are coalesced so that a run that reports
// often posts at most one pending update.
class ImportWindow::Events : public RunEvents {
 public:
  explicit Events(ImportWindow* window) : window_(window) {}

  void RunStarted() override {
    Post([window = window_] { window->ShowStarted(); });
  }
  void DocumentsChecked(const RunSummary& summary) override {
    Post([window = window_, summary] { window->flow_.DocumentsChecked(summary); });
  }
  void RunFinished() override {
    Post([window = window_] { window->Do(window->flow_.RunFinished()); });
  }
  void RunFailed(const std::string& message) override {
    Post([window = window_, message] { window->Do(window->flow_.RunFailed(), message); });
  }

  void PassDone(int done, int total) override {
    done_.store(done);
    total_.store(total);
    if (pending_.exchange(true)) return;
    Post([this] {
      pending_.store(false);
      window_->ShowProgress(done_.load(), total_.load());
    });
  }

 private:
  template <typename F>
  void Post(F&& call) {
    // Qt's event queue hands the call to the window's thread (see
    // window/worker_hand_over.h).
    ReleaseHandOver();
    UnrecordedWrites queued;
    QMetaObject::invokeMethod(
        window_,
        [call = std::forward<F>(call)]() mutable {
          AcquireHandOver();
          call();
        },
        Qt::QueuedConnection);
  }

  ImportWindow* window_;
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  std::atomic<bool> pending_{false};
};

ImportWindow::ImportWindow(RunJob job, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      job_(std::move(job)),
      layout_(logicalDpiY()),
      statusLabel_(new QLabel(this)),
      exitButton_(new QPushButton(QString::fromUtf8(kFormButtonText), this)),
      progressBar_(new QProgressBar(this)),
      summaryLabel_(new QLabel(this)),
      events_(std::make_unique<Events>(this)) {
  setObjectName(QStringLiteral("form2"));
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setFixedSize(ToQt(layout_.SmallClient()));
  setFont(FormFont(logicalDpiY()));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  statusLabel_->setObjectName(QStringLiteral("Label1"));
  statusLabel_->move(ToQt(layout_.Status()).topLeft());
  ShowStatus();

  exitButton_->setObjectName(QStringLiteral("Button1"));
  exitButton_->setGeometry(ToQt(layout_.Button()));
  exitButton_->setFocus();
  connect(exitButton_, &QPushButton::clicked, this, [this] { Do(flow_.ButtonPressed()); });

  progressBar_->setObjectName(QStringLiteral("ProgressBar"));
  progressBar_->setGeometry(ToQt(layout_.Progress()));
  progressBar_->setRange(0, kFormProgressRange);
  progressBar_->setTextVisible(false);
  progressBar_->setFocusPolicy(Qt::NoFocus);
  progressBar_->hide();

  summaryLabel_->setObjectName(QStringLiteral("Summary"));
  summaryLabel_->setGeometry(ToQt(layout_.Summary()));
  summaryLabel_->setWordWrap(true);
  summaryLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summaryLabel_->hide();
}

ImportWindow::~ImportWindow() {
  run_.waitForFinished();
  if (rejectedView_) RememberWindowSize(isMaximized() ? normalGeometry().size() : size());
}

int ImportWindow::ExitCode() const { return flow_.ExitCode(); }

bool ImportWindow::event(QEvent* event) {
  // Every activation comes here (switching back, a message box closing,
  // restore); only the first one starts the run.
  if (event->type() == QEvent::WindowActivate) Do(flow_.Activated());
  return QWidget::event(event);
}

void ImportWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (const QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  // Without a window manager nothing activates a new X11 window, and the run
  // waits for the first activation.
  activateWindow();
}

void ImportWindow::closeEvent(QCloseEvent* event) {
  const FormAction action = flow_.CloseAsked();
  // This window's run cannot be asked to stop: the close box waits for it.
  if (action == FormAction::kAskRunToStop) {
    event->ignore();
    return;
  }
  event->accept();
  Do(action);
}

void ImportWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    Do(flow_.KeyPressed(key == Qt::Key_Escape ? FormKey::kEscape : FormKey::kEnter));
    return;
  }
  QWidget::keyPressEvent(event);
}

void ImportWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceRejected();
}

void ImportWindow::EndWhenNoRunWorks() { Do(flow_.EndAsked()); }

void ImportWindow::Do(FormAction action, const std::string& message) {
  switch (action) {
    case FormAction::kNothing:
    case FormAction::kAskRunToStop:
      break;
    case FormAction::kStartRun:
      StartRun();
      break;
    case FormAction::kShowSummary:
      ShowStatus();
      if (flow_.Summary()) ShowSummary(*flow_.Summary());
      break;
    case FormAction::kShowFailure:
      ShowFailure(message);
      break;
    case FormAction::kEnd:
      End();
      break;
  }
}

void ImportWindow::End() { emit ExitRequested(ExitCode()); }

void ImportWindow::StartRun() {
  // Qt's thread pool hands the job to the worker (see window/worker_hand_over.h).
  ReleaseHandOver();
  UnrecordedWrites queued;
  run_ = QtConcurrent::run([job = job_, events = events_.get()] {
    AcquireHandOver();
    PerformRun(job, *events);
  });
}

void ImportWindow::ShowStarted() {
  flow_.RunStarted();
  ShowStatus();
}

void ImportWindow::ShowSummary(const RunSummary& summary) {
  summaryLabel_->setText(QString::fromStdString(SummaryText(summary)));
  summaryLabel_->show();
  if (flow_.ShowsRejected()) ShowRejected(summary);
}

void ImportWindow::ShowRejected(const RunSummary& summary) {
  // Grows to the large form, the run's progress no longer shown; the window
  // stays centred.
  rejectedView_ = new RejectedDocumentsView(summary, this);
  exitButton_->raise();
  progressBar_->hide();
  const QPoint centre = frameGeometry().center();
  AllowResizing();
  const QSize smallest = ToQt(layout_.RejectedSmallestClient());
  setMinimumSize(smallest);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  std::optional<FormSize> remembered;
  if (const auto size = RememberedWindowSize()) remembered = FormSize{size->width(), size->height()};
  const QSize room = screen() ? screen()->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(ToQt(layout_.RejectedStartClient(remembered, {room.width(), room.height()})));
  PlaceRejected();
  KeepCentre(centre);
  rejectedView_->show();
}

void ImportWindow::AllowResizing() {
  // setWindowFlags would hide the window and take its activation; the
  // window system is told of the new flags directly instead. The large form
  // is an ordinary window: it may be minimised, and others may cover it.
  Qt::WindowFlags flags =
      (windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
  flags.setFlag(Qt::WindowStaysOnTopHint, flow_.StaysOnTop());
  overrideWindowFlags(flags);
  if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void ImportWindow::PlaceRejected() {
  if (rejectedView_ == nullptr) return;
  const RejectedFormBoxes boxes = layout_.Rejected({width(), height()});
  summaryLabel_->setGeometry(ToQt(boxes.summary));
  rejectedView_->Place(ToQt(boxes.table), ToQt(boxes.copy), ToQt(boxes.save));
  exitButton_->setGeometry(ToQt(boxes.button));
}

void ImportWindow::KeepCentre(const QPoint& centre) {
  QRect frame = frameGeometry();
  frame.moveCenter(centre);
  move(frame.topLeft());
}

void ImportWindow::ShowFailure(const std::string& message) {
  // From now on the close box and the button end the program with code 1;
  // the window says that the run failed, and keeps the error readable under
  // the status once the box is closed.
  const QString error = QString::fromStdString(ErrorText(message));
  ShowStatus();
  progressBar_->hide();
  ShowError(error);
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kErrorCaption), error, QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void ImportWindow::ShowError(const QString& error) {
  summaryLabel_->setText(error);
  summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const int width = summaryLabel_->width();
  const int needed = summaryLabel_->heightForWidth(width);
  summaryLabel_->resize(width, std::max(needed, summaryLabel_->height()));
  summaryLabel_->show();
  const int grow = layout_.ErrorGrowth(needed);
  if (grow == 0) return;
  // A longer text moves the button down and the window grows to match; the
  // window stays centred.
  const QPoint centre = frameGeometry().center();
  exitButton_->move(exitButton_->x(), exitButton_->y() + grow);
  setFixedSize(this->width(), height() + grow);
  KeepCentre(centre);
}

void ImportWindow::ShowStatus() {
  statusLabel_->setText(QString::fromUtf8(flow_.StatusText()));
  statusLabel_->adjustSize();
  exitButton_->setEnabled(flow_.ButtonEnabled());
}

void ImportWindow::ShowProgress(int done, int total) {
  progressBar_->setValue(total > 0 ? std::clamp(done, 0, total) * kFormProgressRange / total : 0);
  progressBar_->show();
}

}  // namespace paytrans
