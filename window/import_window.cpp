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
    Post([window = window_, summary] { window->summary_ = summary; });
  }
  void RunFinished() override {
    Post([window = window_] { window->ShowFinished(); });
  }
  void RunFailed(const std::string& message) override {
    Post([window = window_, message] { window->ShowFailure(message); });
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
      statusLabel_(new QLabel(this)),
      exitButton_(new QPushButton(QString::fromUtf8(kFormButtonText), this)),
      progressBar_(new QProgressBar(this)),
      summaryLabel_(new QLabel(this)),
      events_(std::make_unique<Events>(this)) {
  setObjectName(QStringLiteral("form2"));
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setFixedSize(Scaled(kFormClientWidth), Scaled(kFormClientHeight));
  setFont(FormFont(logicalDpiY()));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);

  statusLabel_->setObjectName(QStringLiteral("Label1"));
  statusLabel_->move(Scaled(32), Scaled(32));
  SetStatus(QString::fromUtf8(kFormCreatedStatus));

  exitButton_->setObjectName(QStringLiteral("Button1"));
  exitButton_->setGeometry(Scaled(16), Scaled(144), Scaled(75), Scaled(25));
  exitButton_->setFocus();
  connect(exitButton_, &QPushButton::clicked, this, [this] { emit ExitRequested(ExitCode()); });

  progressBar_->setObjectName(QStringLiteral("ProgressBar"));
  progressBar_->setGeometry(Scaled(32), Scaled(96), Scaled(354), Scaled(16));
  progressBar_->setRange(0, kFormProgressRange);
  progressBar_->setTextVisible(false);
  progressBar_->setFocusPolicy(Qt::NoFocus);
  progressBar_->hide();

  summaryLabel_->setObjectName(QStringLiteral("Summary"));
  summaryLabel_->setGeometry(Scaled(32), Scaled(56), Scaled(kFormClientWidth - 64), Scaled(32));
  summaryLabel_->setWordWrap(true);
  summaryLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summaryLabel_->hide();
}

ImportWindow::~ImportWindow() {
  run_.waitForFinished();
  if (rejectedView_) RememberWindowSize(isMaximized() ? normalGeometry().size() : size());
}

int ImportWindow::ExitCode() const { return state_ == State::Failed ? 1 : 0; }

bool ImportWindow::event(QEvent* event) {
  // Every activation comes here (switching back, a message box closing,
  // restore); only the first one starts the run.
  if (event->type() == QEvent::WindowActivate && state_ == State::Created) StartRun();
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
  if (state_ == State::Running) {
    event->ignore();
    return;
  }
  event->accept();
  emit ExitRequested(ExitCode());
}

void ImportWindow::keyPressEvent(QKeyEvent* event) {
  const bool ended = state_ == State::Done || state_ == State::Failed;
  const int key = event->key();
  if (ended && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
    exitButton_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ImportWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceRejected();
}

void ImportWindow::EndWhenNoRunWorks() {
  endRequested_ = true;
  if (state_ != State::Running) emit ExitRequested(ExitCode());
}

void ImportWindow::StartRun() {
  state_ = State::Running;
  // Qt's thread pool hands the job to the worker (see window/worker_hand_over.h).
  ReleaseHandOver();
  UnrecordedWrites queued;
  run_ = QtConcurrent::run([job = job_, events = events_.get()] {
    AcquireHandOver();
    PerformRun(job, *events);
  });
}

void ImportWindow::ShowStarted() {
  SetStatus(QString::fromUtf8(kStatusWaiting));
  exitButton_->setEnabled(false);
}

void ImportWindow::ShowFinished() {
  state_ = State::Done;
  SetStatus(QString::fromUtf8(kStatusDone));
  exitButton_->setEnabled(true);
  if (summary_) ShowSummary(*summary_);
  if (endRequested_) emit ExitRequested(ExitCode());
}

void ImportWindow::ShowSummary(const RunSummary& summary) {
  summaryLabel_->setText(QString::fromStdString(SummaryText(summary)));
  summaryLabel_->show();
  if (summary.rejectedDocuments != 0) ShowRejected(summary);
}

void ImportWindow::ShowRejected(const RunSummary& summary) {
  // Grows below the button, which keeps its place; the window stays centred.
  rejectedView_ = new RejectedDocumentsView(summary, this);
  const QPoint centre = frameGeometry().center();
  AllowResizing();
  const QSize smallest(Scaled(kFormRejectedWidth), Scaled(kFormClientHeight + kFormRejectedHeight + 16));
  setMinimumSize(smallest);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QSize wanted = RememberedWindowSize().value_or(smallest).expandedTo(smallest);
  if (const QScreen* s = screen()) wanted = wanted.boundedTo(s->availableGeometry().size()).expandedTo(smallest);
  resize(wanted);
  PlaceRejected();
  KeepCentre(centre);
  rejectedView_->show();
}

void ImportWindow::AllowResizing() {
  // setWindowFlags would hide the window and take its activation; the
  // window system is told of the new flags directly instead.
  const Qt::WindowFlags flags = (windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint;
  overrideWindowFlags(flags);
  if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void ImportWindow::PlaceRejected() {
  if (rejectedView_ == nullptr) return;
  rejectedView_->setGeometry(Scaled(16), Scaled(kFormClientHeight), width() - Scaled(32),
                             height() - Scaled(kFormClientHeight + 16));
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
  state_ = State::Failed;
  const QString error = QString::fromStdString(ErrorText(message));
  SetStatus(QString::fromUtf8(kStatusFailed));
  progressBar_->hide();
  ShowError(error);
  exitButton_->setEnabled(true);
  if (endRequested_) {
    emit ExitRequested(ExitCode());
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kErrorCaption), error, QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void ImportWindow::ShowError(const QString& error) {
  summaryLabel_->setText(error);
  summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const int width = summaryLabel_->width();
  const int needed = summaryLabel_->heightForWidth(width);
  const int room = exitButton_->y() - summaryLabel_->y() - Scaled(8);
  summaryLabel_->resize(width, std::max(needed, summaryLabel_->height()));
  summaryLabel_->show();
  if (needed <= room) return;
  // A longer text moves the button down and the window grows to match; the
  // window stays centred.
  const int grow = needed - room;
  const QPoint centre = frameGeometry().center();
  exitButton_->move(exitButton_->x(), exitButton_->y() + grow);
  setFixedSize(this->width(), height() + grow);
  KeepCentre(centre);
}

void ImportWindow::SetStatus(const QString& text) {
  statusLabel_->setText(text);
  statusLabel_->adjustSize();
}

void ImportWindow::ShowProgress(int done, int total) {
  progressBar_->setValue(total > 0 ? std::clamp(done, 0, total) * kFormProgressRange / total : 0);
  progressBar_->show();
}

int ImportWindow::Scaled(int pixels) const { return pixels * logicalDpiY() / kFormDesignDpi; }

}  // namespace paytrans
