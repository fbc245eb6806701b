// The settings window on real files and a real embedded database: a first
// start without a settings file that sets itself up and then runs, the
// connection check, and the window of paytrans --settings over settings
// that are there.
#include "window/settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "app/import_session.h"
#include "tests/app/app_test.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"
#include "tests/support/settings_files.h"
#include "tests/support/silent_listener.h"
#include "window/import_window.h"
#include "window/settings_at_start.h"

namespace paytrans {
namespace {

using test_support::FileText;
using test_support::ImportFixture;

// Compared for equality below, so a permission bit for the group or for others fails the test just
// as a missing owner bit does.
constexpr auto kOwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Matches both the class and the object name, so a widget of another class under the same name
// counts as missing. qFatal ends the test program, which is why callers can use the reference
// without a check.
template <class Widget>
Widget& Child(QWidget& dialog, const char* name) {
  auto* child = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("the settings window has no %s", name);
  return *child;
}

QString Text(QWidget& dialog, const char* label) { return Child<QLabel>(dialog, label).text(); }

// Does `act` once in the settings window as soon as a window opens it with
// exec(), as a user would.
class WhenItOpens {
 public:
  // The code under test blocks in exec(), so nothing after that call can act on the window. The
  // timer fires inside exec()'s own event loop and looks for the dialog there. An instance must
  // therefore be made before the blocking call and stay alive until it returns.
  explicit WhenItOpens(std::function<void(SettingsDialog&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<SettingsDialog*>(widget);
        // The list of top-level widgets includes hidden ones, so a dialog that is built but not
        // yet shown is passed over until a later tick.
        if (dialog == nullptr || !dialog->isVisible()) continue;
        // Stopped before acting: a click in act_ may run an event loop of its own, and a further
        // tick there would do the act a second time.
        timer_.stop();
        act_(*dialog);
        return;
      }
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
  std::function<void(SettingsDialog&)> act_;
};

// What the user enters in the settings window and the button pressed.
struct Entry {
  // Typed as it stands, blanks included; one row depends on the blank at its end.
  QString password;
  bool keepPassword = true;
  // The object name of the button to click, not the text on it.
  const char* button = "Save";
};

}  // namespace
}  // namespace paytrans

// The macro has to stand outside any namespace and before the first addColumn<Entry>, hence the
// namespaces closed above and opened again below.
Q_DECLARE_METATYPE(paytrans::Entry)

namespace paytrans {
namespace {

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void AFirstStartSetsItselfUpAndRuns_data() {
    QTest::addColumn<Entry>("entry");
    // Empty both for a saved entry and for a cancelled one; the button tells these two apart.
    QTest::addColumn<QString>("refusal");  // what the window says of a value it refuses
    QTest::newRow("keeping the password") << Entry{QStringLiteral("secret"), true} << QString();
    QTest::newRow("asking for it at each start") << Entry{QStringLiteral("secret"), false} << QString();
    QTest::newRow("a password the file cannot keep")
        << Entry{QStringLiteral("secret "), true}
        << QStringLiteral("The field \"Password\" starts or ends with a blank, which a settings file drops.");
    QTest::newRow("cancelled") << Entry{QStringLiteral("secret"), true, "Cancel"} << QString();
  }

  void AFirstStartSetsItselfUpAndRuns() {
    QFETCH(Entry, entry);
    QFETCH(QString, refusal);
    ImportFixture fixture;
    fixture.AddHeader(demo::OrdinaryHeader(1));
    fixture.AddLine(demo::Line(1, 1));
    // Neither config nor paytrans is created here, so saving has to make the folders as well as
    // the file.
    const auto file = fixture.dir / "config" / "paytrans" / "paytrans.ini";
    QString filesSeen, problemSeen;
    // Set up before SettingsForWindowStart, which returns or throws only after the window is
    // closed. The callback leaves what it saw in the two strings captured by reference.
    WhenItOpens user([&](SettingsDialog& dialog) {
      Child<QLineEdit>(dialog, "ExchangeFolder").setText(FromPath(fixture.exchange));
      // Read straight after setText, with no event loop in between, so the hint has to follow the
      // field at once.
      filesSeen = Text(dialog, "ExchangeFiles");
      Child<QLineEdit>(dialog, "Database").setText(FromPath(fixture.database));
      Child<QLineEdit>(dialog, "Password").setText(entry.password);
      Child<QCheckBox>(dialog, "KeepPassword").setChecked(entry.keepPassword);
      Child<QPushButton>(dialog, entry.button).click();
      // Readable even if the click closed the window: exec() cannot return, and so the dialog
      // cannot go, before this callback ends.
      problemSeen = Text(dialog, "Problem");
      // A refused value leaves the window open. Without this Cancel, exec() would never return and
      // the test would hang.
      if (dialog.isVisible()) Child<QPushButton>(dialog, "Cancel").click();
    });

    // For example, "secret " has the button Save but a refusal, so it counts as not saved; the
    // last row has no refusal but the button Cancel, with the same result.
    const bool saved = std::string(entry.button) == "Save" && refusal.isEmpty();
    if (!saved) {
      QVERIFY_THROWS_EXCEPTION(StartDeclined, SettingsForWindowStart(file));
      // In the cancelled row refusal is empty and every text starts with it, so this line tests
      // only the row with the blank.
      QVERIFY2(problemSeen.startsWith(refusal), qPrintable(problemSeen));
      // Checks the folder rather than the file: a declined start must not leave even an empty
      // folder behind.
      QVERIFY(!std::filesystem::exists(file.parent_path()));
      return;
    }
    const Settings settings = SettingsForWindowStart(file);
    QCOMPARE(filesSeen, QStringLiteral("caption.DBF and detail.DBF are there."));
    QCOMPARE(std::filesystem::status(file).permissions(), kOwnerOnly);
    const std::string text = FileText(file);
    // Compares two truth values, so the line must be in the file when the box is ticked and absent
    // when it is not.
    QCOMPARE(text.find("password = secret\n") != std::string::npos, entry.keepPassword);
    // The password just entered serves this start even when the file does
    // not keep it.
    QCOMPARE(settings.password, std::string("secret"));
    QCOMPARE(settings.exchangeFolder, fixture.exchange);
    QCOMPARE(settings.server, fixture.database.string());

    // Counted before the run, so the check at the end holds whatever rows the database starts
    // with: one document adds exactly one.
    const std::size_t headersBefore = fixture.Query("SELECT ID FROM FACIALFINCAPTION").size();
    auto session = ImportSession::Start(settings);
    ImportWindow form([&session](RunEvents& events) { session->Run(events); });
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(form.CurrentState(), ImportWindow::State::kDone, 20000);
    QCOMPARE(fixture.Caption().LiveRowCount(), std::size_t{0});
    QCOMPARE(fixture.Query("SELECT ID FROM FACIALFINCAPTION").size(), headersBefore + 1);
  }

  void CheckConnectionSaysWhatIsWrong_data() {
    QTest::addColumn<QString>("database");  // "missing", "there", or "silent": a server that never answers
    // A part of the expected message, looked for with contains(), as the full text also names the
    // path or address entered.
    QTest::addColumn<QString>("said");
    QTest::newRow("a missing database file")
        << QStringLiteral("missing") << QStringLiteral("does not exist. Correct the path there.");
    QTest::newRow("the database") << QStringLiteral("there")
                                  << QStringLiteral(
                                         "The connection works: the database has every table paytrans needs.");
    QTest::newRow("a server that never answers")
        << QStringLiteral("silent")
        << QStringLiteral(
               "did not answer within 1 seconds. Check that the host name and the port there name a "
               "database server and that it runs; if the server is only slow to answer, allow it more "
               "seconds with \"timeout = ...\" under [tolm] there.");
  }

  void CheckConnectionSaysWhatIsWrong() {
    QFETCH(QString, database);
    QFETCH(QString, said);
    ImportFixture fixture;
    test_support::SilentListener listener;
    Settings none;
    // Keeps the silent server's row short and supplies the 1 in its expected text "within 1
    // seconds"; change both together.
    none.connectTimeout = 1;
    SettingsDialog dialog(none, false, fixture.dir / "paytrans.ini");
    dialog.show();
    const QString entered = database == QStringLiteral("there") ? FromPath(fixture.database)
                            : database == QStringLiteral("missing")
                                ? FromPath(fixture.dir / "missing.fdb")
                                : QString::fromStdString(listener.DatabaseAddress());
    Child<QLineEdit>(dialog, "Database").setText(entered);
    Child<QPushButton>(dialog, "CheckConnection").click();
    // Read right after click(), so the check has to be finished, timeout included, by the time the
    // click returns.
    const QString result = Text(dialog, "ConnectionResult");
    QVERIFY2(result.contains(said), qPrintable(result));
    // A failure has to name what the user typed; the message for a working connection need not.
    if (database != QStringLiteral("there")) QVERIFY2(result.contains(entered), qPrintable(result));
    // Checking a connection must not save anything.
    QVERIFY(!std::filesystem::exists(fixture.dir / "paytrans.ini"));
  }

  // The fields and buttons stay where they are while the hints under them
  // change, and each field and button has its Alt key.
  void KeepsItsLayoutAndHasAltKeys() {
    ImportFixture fixture;
    Settings none;
    SettingsDialog dialog(none, false, fixture.dir / "paytrans.ini");
    dialog.show();
    // Without an active window focusWidget() is null, and the key presses below would have no
    // widget to go to.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto& folder = Child<QLineEdit>(dialog, "ExchangeFolder");
    // Positions are taken relative to the dialog, so moving the whole window does not count as a
    // change. The lookup is by QWidget because the names cover fields, a check box and buttons.
    const auto places = [&] {
      QList<QRect> boxes;
      for (const char* name : {"Database", "User", "Password", "KeepPassword", "CheckConnection", "Save"}) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromUtf8(name));
        boxes << QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
      }
      return boxes;
    };
    const QList<QRect> before = places();
    const QString missing = FromPath(fixture.dir / "no such folder");
    for (const QString& text : {missing, FromPath(fixture.dir / "."), FromPath(fixture.exchange), QString()}) {
      folder.setText(text);
      // Lets a pending layout pass run first; otherwise the old positions would be compared and a
      // shift would go unnoticed.
      QApplication::processEvents();
      QCOMPARE(places(), before);
    }
    Child<QLineEdit>(dialog, "Database").setText(FromPath(fixture.database));
    Child<QPushButton>(dialog, "CheckConnection").click();
    QApplication::processEvents();
    // Still compared with the first positions, so the text of the connection result must not move
    // anything either.
    QCOMPARE(places(), before);

    const struct {
      Qt::Key key;
      const char* focused;
    } keys[] = {{Qt::Key_D, "Database"},
                {Qt::Key_E, "ExchangeFolder"},
                {Qt::Key_U, "User"},
                {Qt::Key_P, "Password"},
                {Qt::Key_K, "KeepPassword"}};
    for (const auto& k : keys) {
      // Each key goes to the widget focused by the step before: Alt+E is sent to Database and must
      // move the focus to ExchangeFolder. As neighbouring entries differ, a key that does nothing
      // fails from the second step on.
      QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier);
      QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == k.focused,
               qPrintable(QString::fromUtf8(k.focused) + QStringLiteral(" got ") +
                          (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
    }
    // Only the ampersand that marks the Alt key is checked here, since pressing these keys would
    // also set off the buttons.
    for (const char* button : {"ChooseFolder", "ChooseDatabase", "CheckConnection", "Save"})
      QVERIFY2(Child<QPushButton>(dialog, button).text().contains(QLatin1Char('&')), button);
  }

  // paytrans --settings: the stored values shown, the password not, and
  // kept when left empty.
  void ChangesTheStoredSettingsKeepingThePassword() {
    test_support::TempDir dir;
    const auto file = dir / "paytrans.ini";
    test_support::WriteFile(file, "[1c]\npath = /srv/exchange\n[tolm]\nserver = db:/srv/tolm.fdb\npassword = stored\n",
                            test_support::kPrivate);
    QString databaseShown, passwordShown;
    // Password is read but never filled in, so Save runs with that field empty and the stored
    // password has to survive.
    WhenItOpens user([&](SettingsDialog& dialog) {
      databaseShown = Child<QLineEdit>(dialog, "Database").text();
      passwordShown = Child<QLineEdit>(dialog, "Password").text();
      // The blanks around the name are dropped on saving, unlike the blank in a password above,
      // which is refused; the file is expected to give back "clerk".
      Child<QLineEdit>(dialog, "User").setText(QStringLiteral("  clerk "));
      Child<QPushButton>(dialog, "Save").click();
    });
    QCOMPARE(EditSettings(file), 0);
    QCOMPARE(databaseShown, QStringLiteral("db:/srv/tolm.fdb"));
    QCOMPARE(passwordShown, QString());
    const Settings saved = LoadSettings(file, test_support::FakeEnvironment({}));
    QCOMPARE(saved.user, std::string("clerk"));
    QCOMPARE(saved.password, std::string("stored"));
    QCOMPARE(saved.server, std::string("db:/srv/tolm.fdb"));
    QCOMPARE(std::filesystem::status(file).permissions(), kOwnerOnly);
  }
};

PAYTRANS_APP_TEST(SettingsDialogTest);

}  // namespace
}  // namespace paytrans

#include "settings_dialog_test.moc"
