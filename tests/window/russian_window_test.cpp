// The window under a Russian locale: the program's texts and Qt's own (the
// buttons of its boxes and dialogs) in Russian. Runs in the test binary's
// Russian pass (LC_ALL=ru_RU.UTF-8 and PAYTRANS_TEST_RUSSIAN set), skipped
// in the others.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "presentation/rejected_documents.h"
#include "tests/app/app_test.h"
#include "tests/support/sample_run_summary.h"
#include "window/rejected_documents_view.h"
#include "window/translation.h"

namespace paytrans {
namespace {

class RussianWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!qEnvironmentVariableIsSet("PAYTRANS_TEST_RUSSIAN")) QSKIP("not the Russian pass");
    QCOMPARE(QLocale::system().language(), QLocale::Russian);
    InstallUserTranslation();
    UseUserLanguage(*QCoreApplication::instance());
  }

  void QtsOwnTextsAreRussian() {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("paytrans"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));

    QFileDialog dialog(nullptr, QStringLiteral("paytrans"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
  }

  void TheProgramsTextsAreRussian() {
    QCOMPARE(QString::fromStdString(RejectedDocumentTitles().at(0)), QStringLiteral("Документ"));
    RejectedDocumentsView view(test_support::TwoDocumentsSummary());
    const auto buttons = view.findChildren<QPushButton*>();
    QVERIFY(std::any_of(buttons.begin(), buttons.end(),
                        [](const QPushButton* button) { return button->text() == QStringLiteral("Копировать"); }));
  }
};

PAYTRANS_APP_TEST(RussianWindowTest);

}  // namespace
}  // namespace paytrans

#include "russian_window_test.moc"
