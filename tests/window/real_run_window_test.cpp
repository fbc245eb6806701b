// The window driving the real run on an embedded database and real exchange
// files: what the user sees when the run ends well and when it fails.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "app/import_session.h"
#include "tests/app/app_test.h"
#include "tests/support/import_fixture.h"
#include "tests/window/box_confirmer.h"
#include "window/import_window.h"

namespace paytrans {
namespace {

using test_support::BoxConfirmer;
using test_support::ImportFixture;

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before a session reads it. The server entry is the bare path of the fixture's
// database file.
std::filesystem::path WriteConfig(const ImportFixture& fixture) {
  const auto file = fixture.dir / "paytrans.ini";
  std::ofstream(file) << "[1c]\npath = " << fixture.exchange.string()
                      << "\n[tolm]\nserver = " << fixture.database.string() << "\n";
  return file;
}

// Finds the label by object name, so the window must keep a QLabel child named Label1.
QString LabelText(ImportWindow& form) { return form.findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
bool ButtonEnabled(ImportWindow& form) { return form.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled(); }

class RealRunWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ADocumentGoesOverAndTheWindowSaysDone() {
    ImportFixture fixture;
    fixture.AddHeader(demo::OrdinaryHeader(1));
    fixture.AddLine(demo::Line(1, 1));
    auto session = ImportSession::Start(WriteConfig(fixture));
    // The job holds the session by reference, so the session is declared first and destroyed after
    // the form.
    ImportWindow form([&session](RunEvents& events) { session->Run(events); });
    form.show();
    // Polls while the event loop keeps running, which a plain comparison would not do, and gives
    // up after 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(LabelText(form), QStringLiteral("Готово!!!"), 20000);
    QVERIFY(ButtonEnabled(form));
    QCOMPARE(fixture.Caption().LiveRowCount(), std::size_t{0});
  }

  void AMissingChequeTypeShowsTheConversionErrorAndTheFailure() {
    // The document is the same as in the test above; only the deleted type row makes this run
    // fail.
    ImportFixture fixture("DELETE FROM OPERATIONTYPECLS WHERE NAME = 'Чек';");
    fixture.AddHeader(demo::OrdinaryHeader(1));
    fixture.AddLine(demo::Line(1, 1));
    // Taken before the run, to show at the end that a failed run leaves the exchange files byte
    // for byte as they were.
    const std::string bytes = fixture.ExchangeBytes();
    BoxConfirmer boxes;
    auto session = ImportSession::Start(WriteConfig(fixture));
    ImportWindow form([&session](RunEvents& events) { session->Run(events); });
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(form.CurrentState(), ImportWindow::State::kFailed, 20000);
    // Waited for on its own, as the failed state may be seen before the box is recorded. A
    // mismatch leaves the test here, so front() below has an element.
    QTRY_COMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen().front().text,
             QStringLiteral("Invalid variant type conversion: OPERATIONTYPECLS has no row named \"Чек\""));
    QCOMPARE(LabelText(form), QStringLiteral("Ошибка!!!"));
    QVERIFY(ButtonEnabled(form));
    QCOMPARE(fixture.ExchangeBytes(), bytes);
  }
};

PAYTRANS_APP_TEST(RealRunWindowTest);

}  // namespace
}  // namespace paytrans

#include "real_run_window_test.moc"
