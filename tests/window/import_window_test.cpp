/*
 * Drives ImportWindow through the life of a run with fake jobs: waiting, running, done or failed,
 * and the request to exit. A FakeRun wraps the body a test gives it; the body reports through
 * RunEvents or throws Failure, and the test reads the outcome from the widgets, CurrentState() and
 * the ExitRequested signal. SummaryWith and DoneWith bring a window to its finished state for the
 * tests of the rejected documents' table. The job runs apart from the test's thread, so outcomes
 * are awaited before they are compared. Language, remembered window size and clipboard outlast a
 * single window, so several tests reset them.
 */
#include "window/import_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <memory>

#include "base/failure.h"
#include "presentation/rejected_documents_csv.h"
#include "tests/app/app_test.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/window/box_confirmer.h"
#include "window/rejected_documents_view.h"
#include "window/translation.h"

namespace paytrans {
namespace {

using test_support::BoxConfirmer;
using test_support::SeenBox;

// A fake run: counts its starts and does what the test asks.
struct FakeRun {
  // Atomic because the job adds to it on its own thread while the test reads it.
  std::atomic<int> runs{0};
  RunJob Job(std::function<void(RunEvents&)> body) {
    // The job keeps a pointer to this object, so a FakeRun has to outlive its window. The tests
    // declare it before the window, which is therefore destroyed first.
    return [this, body](RunEvents& o) {
      // Counted before the body runs, so that a run which throws is counted too.
      ++runs;
      body(o);
    };
  }
};

// What the real run reports once it has counted the rows.
void SayWait(RunEvents& o) { o.RunStarted(); }

// A summary of `rejected` rejected documents beside two imported ones.
RunSummary SummaryWith(int rejected) {
  RunSummary summary;
  summary.importedDocuments = 2;
  summary.importedLines = 4;
  summary.rejectedDocuments = static_cast<std::size_t>(rejected);
  // The imported documents take indexes 0 and 1, so the rejected ones start at index 2. Tests that
  // change a rejected document write to documents[2 + i].
  summary.documents.resize(2);
  summary.documents[0].imported = summary.documents[1].imported = true;
  for (int i = 0; i < rejected; ++i) {
    DocumentOutcome d;
    // Gives "20", "21", "22" and so on. The date and amount below are in the run's raw form; the
    // window shows them reformatted, for example "10.5" as "10.50".
    d.docNumber = std::to_string(20 + i);
    d.date = "14.12.2026";
    d.amount = "10.5";
    d.recipient = "7702000002, 4070";
    d.error = "Неверный КЦСР";
    d.failedLine = "905";
    d.failedCode = "SOURCEKCS 999";
    summary.documents.push_back(d);
  }
  return summary;
}

// Both helpers find a control by its object name and give null when there is none, so renaming a
// control in the window breaks nearly every test here.
QLabel* Label(ImportWindow& form) { return form.findChild<QLabel*>(QStringLiteral("Label1")); }
QPushButton* Button(ImportWindow& form) { return form.findChild<QPushButton*>(QStringLiteral("Button1")); }

// Activations a user can cause after the first: another window takes the
// focus and gives it back, plus plain activation events. False when the
// window did not get active again.
bool Reactivate(ImportWindow& form) {
  QWidget other;
  other.show();
  other.activateWindow();
  // The window can only be activated again after it has really lost the focus, so the test waits
  // for the other window first.
  if (!QTest::qWaitForWindowActive(&other)) return false;
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return false;
  for (int i = 0; i < 3; ++i) {
    QEvent activate(QEvent::WindowActivate);
    // Sent straight to the window, these events arrive even if the window system reports no
    // further change of focus. A window that started its run on every activation would be caught
    // by the run count.
    QApplication::sendEvent(&form, &activate);
  }
  // Lets whatever the activations queued happen before the caller looks at the counts.
  QApplication::processEvents();
  return true;
}

// Presses `key` where the keyboard's input goes: the focused control of
// `form`, else the window itself.
void Press(ImportWindow& form, Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  // keyClick delivers to the widget it is given and does not look for the focus itself. A focused
  // widget of another window is ignored, so the key cannot end up outside `form`.
  QTest::keyClick(focused && focused->window() == &form ? focused : &form, key);
}

// A window whose run reports `summary` and finishes, shown, active, and with
// the run done.
std::unique_ptr<ImportWindow> DoneWith(FakeRun& fake, const RunSummary& summary) {
  // The summary is captured by value, since callers pass temporaries and the job reads it on
  // another thread.
  auto form = std::make_unique<ImportWindow>(fake.Job([summary](RunEvents& o) {
    SayWait(o);
    o.DocumentsChecked(summary);
  }));
  form->show();
  // A run or activation that takes too long gives null, so callers must check the result before
  // using it.
  if (!QTest::qWaitFor([&] { return form->CurrentState() == ImportWindow::State::kDone; })) return nullptr;
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

// The texts of `column` of the rejected documents' table, top to bottom.
QStringList ColumnTexts(const QTableWidget& table, int column) {
  QStringList texts;
  // Expects an item in every cell of the column; an empty cell would have no item to ask for its
  // text.
  for (int row = 0; row < table.rowCount(); ++row) texts << table.item(row, column)->text();
  return texts;
}

// Clicks the title of `column`.
void ClickTitle(QTableWidget& table, int column) {
  QHeaderView* header = table.horizontalHeader();
  // The position is counted from the header's viewport, which is also the widget clicked below. A
  // section starting at 100 and 60 wide is clicked at x = 130.
  const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// The program speaks `language` while the object lives, English after.
class SpokenLanguage {
 public:
  // Takes an int because the test data tables carry the language as one. The tests create this
  // object before the window, so the window is built in that language and is gone before English
  // returns.
  explicit SpokenLanguage(int language) { InstallTranslationFor(static_cast<QLocale::Language>(language)); }
  // Runs also when a failed check leaves the test early, so the next test starts in English.
  ~SpokenLanguage() { InstallTranslationFor(QLocale::English); }
  SpokenLanguage(const SpokenLanguage&) = delete;
  SpokenLanguage& operator=(const SpokenLanguage&) = delete;
};

// Forgets what windows remembered (in the tests' own settings folder).
void ForgetRememberedSizes() { QSettings(QStringLiteral("paytrans"), QStringLiteral("paytrans")).clear(); }

// Qt Test calls the private slots as tests, and a slot named like a test with _data added fills
// that test's rows. A failed QCOMPARE or QVERIFY returns from the slot at once, so cleaning up is
// left to destructors. Because Q_OBJECT stands in a .cpp, the generated .moc has to be included at
// the end.
class ImportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void LooksLikeTheForm() {
    FakeRun fake;
    ImportWindow form(fake.Job(SayWait));
    QCOMPARE(form.objectName(), QStringLiteral("form2"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Импорт,версия 2.0"));
    const Qt::WindowFlags wanted = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                                   Qt::MSWindowsFixedSizeDialogHint;
    // The mask lets the platform add other flags; the next check names the two that must stay
    // away.
    QCOMPARE(form.windowFlags() & wanted, wanted);
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(form.windowType(), Qt::Window);
    // Equal minimum and maximum sizes are what keep the small form from being resized.
    QCOMPARE(form.minimumSize(), QSize(418, 183));
    QCOMPARE(form.maximumSize(), QSize(418, 183));
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    // font() returns the family that was asked for, even where it is not installed. QFontInfo
    // further down names the one really used.
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pixelSize(), 11);

    QLabel* label = Label(form);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Label1"));
    QCOMPARE(label->pos(), QPoint(32, 32));
    // The exact 32 x 13 pixels hold for this font alone. Where another one replaces it, the label
    // has to fit its own text instead.
    if (QFontInfo(label->font()).family() == QStringLiteral("MS Sans Serif"))
      QCOMPARE(label->size(), QSize(32, 13));
    else
      QCOMPARE(label->size(), label->sizeHint());

    QPushButton* button = Button(form);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Хорошо!"));
    QCOMPARE(button->geometry(), QRect(16, 144, 75, 25));
    QVERIFY(button->isEnabled());
    // The focus chain is a ring that leads back to the window. Walking it stops at the first
    // widget that accepts Tab, or at the window itself when there is none, and then the comparison
    // fails.
    QWidget* firstTab = form.nextInFocusChain();
    while (firstTab != &form && !(firstTab->focusPolicy() & Qt::TabFocus)) firstTab = firstTab->nextInFocusChain();
    QCOMPARE(firstTab, button);
    // isHidden() tells that the bar itself was hidden; isVisible() would be false for any child,
    // as the window is not shown yet.
    QVERIFY(form.findChild<QProgressBar*>()->isHidden());

    QCOMPARE(fake.runs.load(), 0);  // Nothing runs before the window is active.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(418, 183));
    const QPoint offCentre = form.frameGeometry().center() - form.screen()->availableGeometry().center();
    // Allows for rounding when odd sizes are halved: an offset of (1, -1) has length 2 and passes,
    // (2, 1) has length 3 and does not.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    // Showing the window started the run, so the test waits for its end before the window is
    // destroyed.
    QTRY_COMPARE(form.CurrentState(), ImportWindow::State::kDone);
  }

  void SucceedsOnceAndEndsWithZero() {
    BoxConfirmer boxes;
    FakeRun fake;
    // The two reports leave the bar at three of four passes, and no summary is sent, so the window
    // finishes without one.
    ImportWindow form(fake.Job([](RunEvents& o) {
      SayWait(o);
      o.PassDone(1, 4);
      o.PassDone(3, 4);
    }));
    QSignalSpy exits(&form, &ImportWindow::ExitRequested);
    // Taken before the run, because the status text changes the label's size. Later the label is
    // compared by its corner alone, the button by its whole rectangle.
    const QRect labelPos = Label(form)->geometry(), buttonPos = Button(form)->geometry();
    form.show();
    QTRY_COMPARE(form.CurrentState(), ImportWindow::State::kDone);
    QCOMPARE(Label(form)->text(), QStringLiteral("Готово!!!"));
    QCOMPARE(Label(form)->size(), Label(form)->sizeHint());
    QVERIFY(Button(form)->isEnabled());
    auto* bar = form.findChild<QProgressBar*>();
    QVERIFY(bar->isVisible());
    // The last report counts, not the sum of the reports: with a maximum of 100 the bar stands at
    // 75.
    QCOMPARE(bar->value(), bar->maximum() * 3 / 4);
    QVERIFY(!bar->geometry().intersects(Label(form)->geometry()));
    QVERIFY(!bar->geometry().intersects(Button(form)->geometry()));
    QCOMPARE(Label(form)->pos(), labelPos.topLeft());
    QCOMPARE(Button(form)->geometry(), buttonPos);

    QVERIFY(Reactivate(form));
    // Activating a finished window must not start the import a second time.
    QCOMPARE(fake.runs.load(), 1);
    QVERIFY(boxes.Seen().empty());
    QVERIFY(exits.isEmpty());
    QTest::mouseClick(Button(form), Qt::LeftButton);
    QCOMPARE(exits.count(), 1);
    // The first index picks the signal, the second its argument, which is the program's exit code.
    QCOMPARE(exits.at(0).at(0).toInt(), 0);
  }

  void CloseIsIgnoredWhileRunning() {
    std::promise<void> release;
    // The job waits on this until the test lets go, which keeps the run going for as long as the
    // checks need. It is a shared_future because a std::function must be copyable and a plain
    // future is not.
    std::shared_future<void> released = release.get_future().share();
    FakeRun fake;
    ImportWindow form(fake.Job([released](RunEvents& o) {
      SayWait(o);
      released.wait();
    }));
    QSignalSpy exits(&form, &ImportWindow::ExitRequested);
    form.show();
    // The label changes after the job has called RunStarted, so from here on the run is known to
    // be under way and held.
    QTRY_COMPARE(Label(form)->text(), QStringLiteral("Ждите!!!"));
    QCOMPARE(form.CurrentState(), ImportWindow::State::kRunning);
    QVERIFY(!Button(form)->isEnabled());
    // close() returns false when the window refuses the close event.
    QVERIFY(!form.close());
    QTest::mouseClick(Button(form), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QVERIFY(exits.isEmpty());

    release.set_value();
    QTRY_COMPARE(form.CurrentState(), ImportWindow::State::kDone);
    // Once the run is over, closing the window counts as pressing the button: it asks for the
    // exit, with code 0.
    QVERIFY(form.close());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(exits.at(0).at(0).toInt(), 0);
    QCOMPARE(fake.runs.load(), 1);
  }

  void FailureShowsOneBoxAndEndsWithOne_data() {
    QTest::addColumn<bool>("saysWaitFirst");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");
    // The first two rows show how the box closes a sentence: a message without a final mark gets a
    // full stop, one that ends in "!" stays as it is.
    QTest::newRow("after the status") << true << "Нет связи с базой"
                                      << "Нет связи с базой.";
    QTest::newRow("before the status") << false << "Файл detail.DBF не найден!"
                                       << "Файл detail.DBF не найден!";
    // 30 times 18 characters, less the trimmed last space, makes 539. That is enough to wrap over
    // many lines and test the layout below the box.
    const QString longer = QStringLiteral("Строка с ошибкой. ").repeated(30).trimmed();
    QTest::newRow("long") << true << longer << longer;
  }

  void FailureShowsOneBoxAndEndsWithOne() {
    QFETCH(bool, saysWaitFirst);
    QFETCH(QString, message);
    QFETCH(QString, boxText);
    // Has to exist before the error box opens. The box is modal and waits for an answer, which the
    // confirmer's timer gives.
    BoxConfirmer boxes;
    FakeRun fake;
    ImportWindow form(fake.Job([saysWaitFirst, message = message.toStdString()](RunEvents& o) {
      if (saysWaitFirst) SayWait(o);
      // Throwing Failure is how a job reports that it failed; in the second row this happens
      // before the window has heard that the run started.
      throw Failure(message);
    }));
    QSignalSpy exits(&form, &ImportWindow::ExitRequested);
    form.show();
    // The confirmer notes the box before it clicks OK, so a seen box may still be open. The test
    // therefore also waits for the failed state and for the modal window to go.
    QTRY_COMPARE(boxes.Seen().size(), std::size_t{1});
    QTRY_COMPARE(form.CurrentState(), ImportWindow::State::kFailed);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    const SeenBox& box = boxes.Seen().front();
    QCOMPARE(box.title, QStringLiteral("paytrans"));
    QCOMPARE(box.text, boxText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The stored pointers belong to a box that has been closed, so just their number is used.
    QCOMPARE(box.buttons.size(), 1);
    QVERIFY(box.okButton);
    QCOMPARE(box.modality, Qt::ApplicationModal);

    // The window says the run failed and keeps the error readable, whole.
    QCOMPARE(Label(form)->text(), QStringLiteral("Ошибка!!!"));
    QVERIFY(Button(form)->isEnabled());
    QVERIFY(form.findChild<QProgressBar*>()->isHidden());
    auto* error = form.findChild<QLabel*>(QStringLiteral("Summary"));
    QCOMPARE(error->text(), boxText);
    // The error wraps, so the label must be at least as high as its text needs at this width.
    // Together with the next two checks this keeps a long message whole, above the button, and the
    // button inside the window.
    QVERIFY(error->height() >= error->heightForWidth(error->width()));
    QVERIFY(error->geometry().bottom() < Button(form)->y());
    QVERIFY(Button(form)->geometry().bottom() < form.height());
    QVERIFY(Reactivate(form));
    QCOMPARE(fake.runs.load(), 1);
    // Coming back to the window must neither repeat the run nor show the error again.
    QCOMPARE(boxes.Seen().size(), std::size_t{1});

    // The button ends the program and reports the failure.
    QTest::mouseClick(Button(form), Qt::LeftButton);
    QCOMPARE(exits.count(), 1);
    QCOMPARE(exits.at(0).at(0).toInt(), 1);
  }

  // After a run the counts stand under the status; the window grows only to
  // show rejected documents, which can be copied and saved.
  void ShowsTheSummaryAndTheRejectedDocuments() {
    for (int rejected : {0, 3}) {
      FakeRun fake;
      ImportWindow form(fake.Job([rejected](RunEvents& o) {
        SayWait(o);
        o.DocumentsChecked(SummaryWith(rejected));
      }));
      // Taken right after showing, before the outcome can be handled and the window can grow. The
      // larger window has to keep this centre, give or take two pixels.
      const QPoint centre = [&] {
        form.show();
        return form.frameGeometry().center();
      }();
      QTRY_COMPARE(form.CurrentState(), ImportWindow::State::kDone);
      auto* summary = form.findChild<QLabel*>(QStringLiteral("Summary"));
      QVERIFY(summary && summary->isVisible());
      QCOMPARE(summary->text(), QStringLiteral("Imported documents: 2 (lines: 4). Rejected documents: %1. "
                                               "Orphan lines removed: 0.")
                                    .arg(rejected));
      QVERIFY(!summary->geometry().intersects(Label(form)->geometry()));
      QCOMPARE(Label(form)->text(), QStringLiteral("Готово!!!"));
      auto* view = form.findChild<RejectedDocumentsView*>();
      if (rejected == 0) {
        QCOMPARE(form.size(), QSize(418, 183));
        // Without rejected documents the view is not created at all, rather than created and
        // hidden.
        QVERIFY(view == nullptr);
        continue;
      }
      QVERIFY(view && view->isVisible());
      QVERIFY(form.height() > 183 && form.width() > 418);
      QVERIFY((form.frameGeometry().center() - centre).manhattanLength() <= 2);
      auto* table = view->findChild<QTableWidget*>();
      // The summary on the full width; below the table one row of buttons,
      // "Хорошо!" at the right.
      const QRect tableBox(table->mapTo(&form, QPoint(0, 0)), table->size());
      auto* copy = form.findChild<QPushButton*>(QStringLiteral("CopyButton"));
      const QRect copyBox(copy->mapTo(&form, QPoint(0, 0)), copy->size());
      QVERIFY(summary->geometry().bottom() < tableBox.top());
      QCOMPARE(summary->width(), tableBox.width());
      QVERIFY(Button(form)->geometry().top() > tableBox.bottom());
      QCOMPARE(Button(form)->geometry().top(), copyBox.top());
      QCOMPARE(Button(form)->geometry().right(), tableBox.right());
      QVERIFY(Button(form)->isVisible());
      // Finds the topmost child at that point, so a view covering the button would be noticed
      // although the button counts as visible.
      QCOMPARE(form.childAt(Button(form)->geometry().center()), Button(form));
      QCOMPARE(table->rowCount(), 3);
      QCOMPARE(table->item(2, 0)->text(), QStringLiteral("22"));
      QCOMPARE(table->item(0, 4)->text(), QStringLiteral("Неверный КЦСР"));
      QCOMPARE(table->item(0, 6)->text(), QStringLiteral("SOURCEKCS 999"));
      QCOMPARE(view->TabSeparatedText().split(QLatin1Char('\n'))[1],
               QStringLiteral("20\t2026-12-14\t10.50\t7702000002, 4070\tНеверный КЦСР\t905\tSOURCEKCS 999"));
      view->CopyToClipboard();
      QCOMPARE(QApplication::clipboard()->text(), view->TabSeparatedText());
      test_support::TempDir dir;
      const auto file = dir / "rejected.csv";
      // Save returns the error text, so an empty string means success. The unreachable folder
      // further down must give a text.
      QCOMPARE(view->Save(QString::fromStdString(file.string())), QString());
      QCOMPARE(test_support::FileText(file), RejectedDocumentsCsv(SummaryWith(3), EnglishNumbers()));
      QVERIFY(!view->Save(QString::fromStdString((dir / "no/such/folder/x.csv").string())).isEmpty());
      // The same call writes a workbook instead of CSV when the file name ends in .xlsx.
      const auto workbook = dir / "rejected.xlsx";
      QCOMPARE(view->Save(QString::fromStdString(workbook.string())), QString());
      QVERIFY(test_support::FileText(workbook).starts_with("PK"));  // a zip archive, as workbooks are
      QTest::mouseClick(Button(form), Qt::LeftButton);
    }
  }
  // Enter and Esc act as the button once the run has ended, and do nothing
  // while it works.
  void EnterAndEscEndOnlyAfterTheRun_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fails");
    QTest::newRow("Return, done") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter, done") << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc, done") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return, failed") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc, failed") << int(Qt::Key_Escape) << true;
  }

  void EnterAndEscEndOnlyAfterTheRun() {
    QFETCH(int, key);
    QFETCH(bool, fails);
    BoxConfirmer boxes;
    std::promise<void> release;
    // Holds the run open so that the keys can be tried first while it works and again after it
    // ends.
    std::shared_future<void> released = release.get_future().share();
    FakeRun fake;
    ImportWindow form(fake.Job([released, fails](RunEvents& o) {
      SayWait(o);
      released.wait();
      if (fails) throw Failure("Нет связи с базой");
    }));
    QSignalSpy exits(&form, &ImportWindow::ExitRequested);
    form.show();
    // There is a focus widget only while one of the program's windows is active, and Press relies
    // on it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(Label(form)->text(), QStringLiteral("Ждите!!!"));
    for (Qt::Key any : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Press(form, any);
    // Gives a wrongly queued exit the chance to arrive before the check that there was none.
    QApplication::processEvents();
    QVERIFY(exits.isEmpty());
    QVERIFY(form.isVisible());

    release.set_value();
    const auto ended = fails ? ImportWindow::State::kFailed : ImportWindow::State::kDone;
    QTRY_COMPARE(form.CurrentState(), ended);
    // In the failing rows the error box takes the focus. It has to be gone and the window active
    // again, or the key would not reach the window.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Press(form, static_cast<Qt::Key>(key));
    QCOMPARE(exits.count(), 1);
    // The key gives the same exit code as the button: 1 after a failure, otherwise 0.
    QCOMPARE(exits.at(0).at(0).toInt(), fails ? 1 : 0);
  }

  // Tab passes from the button through the table to its buttons and back,
  // and Enter ends the program from the table as well.
  void TabReachesEveryControl() {
    FakeRun fake;
    const std::unique_ptr<ImportWindow> form = DoneWith(fake, SummaryWith(3));
    QVERIFY(form);
    QSignalSpy exits(form.get(), &ImportWindow::ExitRequested);
    Button(*form)->setFocus();
    // The focus may move a little later than the call, and the first Tab must start from this
    // button.
    QTRY_COMPARE(QApplication::focusWidget(), Button(*form));
    QStringList reached;
    for (int i = 0; i < 4; ++i) {
      Press(*form, Qt::Key_Tab);
      // A lost focus is noted as an empty name, so it shows up in the comparison instead of being
      // a null pointer.
      reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    // Four steps close the ring: table, Copy, Save and back to the first button. The table must
    // let Tab go instead of moving from cell to cell.
    QCOMPARE(reached, QStringList({"RejectedTable", "CopyButton", "SaveButton", "Button1"}));
    QVERIFY(exits.isEmpty());
    Press(*form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RejectedTable"));
    Press(*form, Qt::Key_Return);
    QCOMPARE(exits.count(), 1);
  }

  // With rejected documents shown the window can be resized and maximised,
  // never below its first size; the table takes the room, and the next
  // window starts at the size the user left.
  void ResizesAndRemembersItsSize() {
    // A size left by an earlier test would otherwise be taken for the window's first size.
    ForgetRememberedSizes();
    // The window grows by 30 x 121, and the table has to grow by exactly as much.
    const QSize first(760, 439), chosen(790, 560);
    {
      // The inner block destroys the first window before the second is made, as when the program
      // is started again.
      FakeRun fake;
      const std::unique_ptr<ImportWindow> form = DoneWith(fake, SummaryWith(3));
      QVERIFY(form);
      QCOMPARE(form->size(), first);
      QCOMPARE(form->minimumSize(), first);
      // This is Qt's value for no upper limit, so the fixed size of the small form has been
      // lifted.
      QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
      QVERIFY(!(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
      auto* table = form->findChild<QTableWidget*>();
      auto* copy = form->findChild<QPushButton*>(QStringLiteral("CopyButton"));
      const QSize tableBefore = table->size();
      // The distance from the window's lower right corner, which must stay the same when the
      // window grows.
      const QPoint buttonFromCorner = form->rect().bottomRight() - Button(*form)->geometry().topLeft();

      form->resize(chosen);
      // The window system may apply a new size after resize() has returned.
      QTRY_COMPARE(form->size(), chosen);
      QTRY_COMPARE(table->size(), tableBefore + (chosen - first));
      QCOMPARE(form->rect().bottomRight() - Button(*form)->geometry().topLeft(), buttonFromCorner);
      QVERIFY(copy->isVisible());
      QVERIFY(form->rect().contains(QRect(copy->mapTo(form.get(), QPoint(0, 0)), copy->size())));

      // Smaller than the minimum in both directions, so the window stops at 760 x 439.
      form->resize(500, 300);
      QTRY_COMPARE(form->size(), first);
      // Goes back to the chosen size, because the size at the end is the one remembered. Left at
      // the minimum, the second window would prove nothing.
      form->resize(chosen);
      QTRY_COMPARE(form->size(), chosen);
    }
    FakeRun fake;
    const std::unique_ptr<ImportWindow> again = DoneWith(fake, SummaryWith(3));
    QVERIFY(again);
    QCOMPARE(again->size(), chosen);
    // Leaves the first size as the remembered one for the windows of later tests.
    again->resize(first);
    QTRY_COMPARE(again->size(), first);
  }

  // A click on a column's title sorts by it, amounts as numbers and dates as
  // dates, whatever their text in the user's locale; a second click reverses.
  void SortsByTheClickedColumn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("amounts");  // ascending
    QTest::addColumn<QStringList>("dates");    // ascending
    // These orders differ from sorting the text: "1,000.00" would come before "5.50", and in the
    // Russian row "01.02.2026" before "03.12.2025".
    QTest::newRow("English") << int(QLocale::English) << QStringList({"5.50", "999.00", "1,000.00"})
                             << QStringList({"2025-12-03", "2026-01-15", "2026-02-01"});
    QTest::newRow("Russian") << int(QLocale::Russian) << QStringList({"5,50", "999,00", "1\u00A0000,00"})
                             << QStringList({"03.12.2025", "15.01.2026", "01.02.2026"});
  }

  void SortsByTheClickedColumn() {
    QFETCH(int, language);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, dates);
    // Created before the window, whose cells are written in the form of the current language.
    const SpokenLanguage spoken(language);
    RunSummary summary = SummaryWith(3);
    // Number, date and raw amount of each document. Ascending amounts give documents 100, 10, 9,
    // ascending dates 100, 9, 10 and ascending numbers 9, 10, 100, so the three columns cannot be
    // mistaken for one another.
    const std::array<std::array<const char*, 3>, 3> documents = {{
        {"10", "01.02.2026", "999.00"},
        {"9", "15.01.2026", "1000"},
        {"100", "03.12.2025", "5.5"},
    }};
    for (std::size_t i = 0; i < documents.size(); ++i) {
      DocumentOutcome& document = summary.documents[2 + i];
      document.docNumber = documents[i][0];
      document.date = documents[i][1];
      document.amount = documents[i][2];
    }
    FakeRun fake;
    const std::unique_ptr<ImportWindow> form = DoneWith(fake, summary);
    QVERIFY(form);
    auto* table = form->findChild<QTableWidget*>();
    QCOMPARE(ColumnTexts(*table, 0), QStringList({"10", "9", "100"}));  // the run's order until a click

    struct Case {
      int column;
      QStringList ascending;
    };
    // Document numbers count as numbers too: as text, "10" and "100" would come before "9".
    const Case cases[] = {
        {2, amounts},
        {1, dates},
        {0, {"9", "10", "100"}},
    };
    for (const Case& c : cases) {
      // The test does not fix which direction comes first. It reads the direction from the
      // header's arrow and turns the expected list round when that is descending.
      for (int click = 0; click < 2; ++click) {
        ClickTitle(*table, c.column);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), c.column);
        QStringList expected = c.ascending;
        if (table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
          std::reverse(expected.begin(), expected.end());
        QVERIFY2(
            ColumnTexts(*table, c.column) == expected,
            qPrintable(QStringLiteral("column %1: %2").arg(c.column).arg(ColumnTexts(*table, c.column).join(' '))));
      }
    }
    // Each row keeps its cells together.
    const int amountOf1000 = static_cast<int>(ColumnTexts(*table, 2).indexOf(amounts[2]));
    // The rows are now sorted by document number, so the row is found by its amount. The amount
    // 1000 belongs to document 9, whose date is the middle one of the three.
    QCOMPARE(table->item(amountOf1000, 0)->text(), QStringLiteral("9"));
    QCOMPARE(table->item(amountOf1000, 1)->text(), dates[1]);
  }

  // Copy, Ctrl+C and Save give the rows in the order on screen; Ctrl+C and
  // Copy give the rows selected, all when none is; Ctrl+A selects the table
  // wherever the focus is.
  void CopiesAndSavesInTheOrderShown() {
    RunSummary summary = SummaryWith(3);
    const char* amounts[] = {"30", "10", "20"};  // documents 20, 21, 22
    // Ascending amounts put the documents in the order 21, 22, 20, which differs from both the
    // run's order and its reverse.
    for (std::size_t i = 0; i < 3; ++i) summary.documents[2 + i].amount = amounts[i];
    FakeRun fake;
    const std::unique_ptr<ImportWindow> form = DoneWith(fake, summary);
    QVERIFY(form);
    auto* table = form->findChild<QTableWidget*>();
    auto* view = form->findChild<RejectedDocumentsView*>();
    ClickTitle(*table, 2);
    // A second click when the first one sorted downwards, so that the rest of the test can rely on
    // ascending amounts.
    if (table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder) ClickTitle(*table, 2);
    QCOMPARE(ColumnTexts(*table, 0), QStringList({"21", "22", "20"}));
    // The first cells of the lines copied, the titles' line left out.
    const auto copiedDocuments = [] {
      // The text ends in a line break, which would give an empty last line if empty parts were
      // kept. The clipboard must hold at least the titles' line, as that is removed without a
      // check.
      QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      lines.removeFirst();
      QStringList documents;
      for (const QString& line : lines) documents << line.section(QLatin1Char('\t'), 0, 0);
      return documents;
    };
    // Nothing is selected and the focus is outside the table, so Ctrl+C has to work for the whole
    // window and take all rows.
    table->clearSelection();
    Button(*form)->setFocus();
    // Emptied so that text from an earlier copy cannot pass for the new one.
    QApplication::clipboard()->clear();
    QTest::keyClick(Button(*form), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copiedDocuments(), QStringList({"21", "22", "20"}));

    // Selects the last row before the first, to show that the copy follows the screen and not the
    // order of selecting. The selection model is used because selectRow() could replace the first
    // choice with the second.
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copiedDocuments(), QStringList({"21", "20"}));
    QApplication::clipboard()->clear();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("CopyButton")), Qt::LeftButton);
    QCOMPARE(copiedDocuments(), QStringList({"21", "20"}));

    Button(*form)->setFocus();
    QTest::keyClick(Button(*form), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 3);

    test_support::TempDir dir;
    const auto file = dir / "rejected.csv";
    table->clearSelection();
    // The selection limits copying but not saving: the file below still holds all three documents.
    // {1, 2, 0} are their positions in the run's order, that is documents 21, 22 and 20.
    table->selectRow(1);
    QCOMPARE(view->Save(QString::fromStdString(file.string())), QString());
    QCOMPARE(test_support::FileText(file), RejectedDocumentsCsv(summary, EnglishNumbers(), {1, 2, 0}));
  }

  // The finished window fits a 1280 x 800 screen: the columns share the
  // table's width without a horizontal scroll bar, long recipients and errors
  // elided with the whole text in their tooltip.
  void FitsTheScreenWithoutAScrollBar() {
    // The check concerns the window's own first size, not one remembered from another test.
    ForgetRememberedSizes();
    RunSummary summary = SummaryWith(2);
    // The run of wide letters makes the text longer than its column in whatever font is used. One
    // document gets a long recipient, the other a long error.
    const std::string recipient = "7702000002 (" + std::string(20, 'W') + " ООО \"Очень длинное название получателя " +
                                  "платежа, которое не помещается в окно\"), 40702810900000000001";
    summary.documents[2].recipient = recipient;
    summary.documents[3].error = std::string(30, 'E') + " Неверный КЦСР: код не найден в справочнике";
    FakeRun fake;
    const std::unique_ptr<ImportWindow> form = DoneWith(fake, summary);
    QVERIFY(form);
    QVERIFY(form->frameGeometry().width() <= 1280 && form->frameGeometry().height() <= 800);
    auto* table = form->findChild<QTableWidget*>();
    // A maximum of 0 means there is nothing to scroll. The columns may still be settling after the
    // window is shown, hence the wait.
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
    int total = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
      total += table->columnWidth(column);
      // Every title fits its column.
      QVERIFY(table->columnWidth(column) >= table->horizontalHeader()->sectionSizeHint(column));
    }
    // The columns fill the table exactly, with no strip left over at the right.
    QCOMPARE(total, table->viewport()->width());
    QCOMPARE(table->item(0, 3)->toolTip(), QString::fromStdString(recipient));
    // The item still holds the whole text, wider than its column; it is shortened when drawn, so
    // copying and sorting do not see the cut form.
    QVERIFY(table->fontMetrics().horizontalAdvance(table->item(0, 3)->text()) > table->columnWidth(3));
    // A wider window gives the room to the long columns.
    const int recipientWidth = table->columnWidth(3);
    const int numberWidth = table->columnWidth(0);
    form->resize(form->width() + 200, form->height());
    QTRY_VERIFY(table->columnWidth(3) > recipientWidth);
    // The number column keeps its width, so the added 200 pixels go to the columns with long
    // texts.
    QCOMPARE(table->columnWidth(0), numberWidth);
  }

  // The small form stays above other windows; the large one that shows the
  // rejected documents is an ordinary window, which may be minimised.
  void OnTopOnlyAsTheSmallForm() {
    for (int rejected : {0, 2}) {
      FakeRun fake;
      const std::unique_ptr<ImportWindow> form = DoneWith(fake, SummaryWith(rejected));
      QVERIFY(form);
      const Qt::WindowFlags flags = form->windowFlags();
      QCOMPARE(bool(flags & Qt::WindowStaysOnTopHint), rejected == 0);
      QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), rejected != 0);
      // The flags of the widget and of its native window are kept separately and can differ after
      // a change, so both are checked. A widget without a native window has no handle to ask.
      if (form->windowHandle()) QCOMPARE(bool(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint), rejected == 0);
    }
  }

  // Copy puts titles in the user's language and amounts and dates as a
  // spreadsheet of the user's locale reads them on the clipboard; the saved
  // CSV follows the same locale.
  void CopiesForTheUsersSpreadsheet_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("copied");
    // The copied amount has no thousands separator, though the table shows one, as in "1,000.00".
    // The run's own texts, such as the error, are the same in both languages.
    QTest::newRow("English")
        << int(QLocale::English)
        << QStringLiteral(
               "Document\tDate\tAmount\tRecipient\tError\tLine in detail.DBF\tLine code\n"
               "20\t2026-12-14\t1234567.89\t7702000002, 4070\tНеверный КЦСР\t905\tSOURCEKCS 999\n");
    QTest::newRow("Russian")
        << int(QLocale::Russian)
        << QStringLiteral(
               "Документ\tДата\tСумма\tПолучатель\tОшибка\tСтрока в detail.DBF\tКод строки\n"
               "20\t14.12.2026\t1234567,89\t7702000002, 4070\tНеверный КЦСР\t905\tSOURCEKCS 999\n");
  }

  void CopiesForTheUsersSpreadsheet() {
    QFETCH(int, language);
    QFETCH(QString, copied);
    const SpokenLanguage spoken(language);
    RunSummary summary = SummaryWith(1);
    summary.documents[2].amount = "1234567.89";
    FakeRun fake;
    const std::unique_ptr<ImportWindow> form = DoneWith(fake, summary);
    QVERIFY(form);
    auto* table = form->findChild<QTableWidget*>();
    // The third field of the expected text is the title of the amount column, so the table and the
    // copy must use the same words.
    QCOMPARE(table->horizontalHeaderItem(2)->text(), copied.section(QLatin1Char('\t'), 2, 2));
    QVERIFY(table->item(0, 2)->textAlignment() & Qt::AlignRight);  // amounts line up
    QApplication::clipboard()->clear();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("CopyButton")), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), copied);

    test_support::TempDir dir;
    const auto file = dir / "rejected.csv";
    QCOMPARE(form->findChild<RejectedDocumentsView*>()->Save(QString::fromStdString(file.string())), QString());
    // The expected text is built while the language is still set, so both sides follow the same
    // convention.
    QCOMPARE(test_support::FileText(file), RejectedDocumentsCsv(summary, UserNumberConvention()));
    // Checked on its own because the comparison above uses this convention for its expected side
    // and would not notice a wrong separator.
    QCOMPARE(UserNumberConvention().decimalSeparator, language == QLocale::Russian ? ',' : '.');
  }
};

PAYTRANS_APP_TEST(ImportWindowTest);

}  // namespace
}  // namespace paytrans

#include "import_window_test.moc"
