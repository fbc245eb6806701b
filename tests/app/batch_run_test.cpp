/*
 * Runs RunBatch on small jobs that stand in for a real run, and compares its exit code and both
 * output streams with exact texts. Each job drives the RunEvents it is handed, or throws, so a
 * case covers the path from event or exception to printed line.
 */
#include "app/batch_run.h"

#include <QTest>
#include <sstream>

#include "base/failure.h"
#include "tests/app/app_test.h"

namespace paytrans {
namespace {

class BatchRunTest : public QObject {
  Q_OBJECT

 private slots:
  void PrintsStatusLinesAndErrors() {
    struct Case {
      const char* name;
      RunJob job;
      int exitCode;
      std::string out, err;
    } cases[] = {
        {"run that reports passes",
         [](RunEvents& e) {
           e.RunStarted();
           // Passes leave no line of their own: the expected output is the same as for the job
           // that only starts.
           e.PassDone(1, 2);
           e.PassDone(2, 2);
         },
         0, "Ждите!!!\nГотово!!!\n", ""},
        {"run that checks its documents",
         [](RunEvents& e) {
           e.RunStarted();
           // The orphan count is not set here, yet the expected line still prints it, as 0.
           RunSummary summary;
           summary.importedDocuments = 2;
           summary.importedLines = 5;
           summary.rejectedDocuments = 1;
           e.DocumentsChecked(summary);
         },
         0, "Ждите!!!\nГотово!!!\nImported documents: 2 (lines: 5). Rejected documents: 1. Orphan lines removed: 0.\n",
         ""},
        {"run that only starts", [](RunEvents& e) { e.RunStarted(); }, 0, "Ждите!!!\nГотово!!!\n", ""},
        {"run that fails",
         [](RunEvents& e) {
           // Starting before the throw puts the waiting line on the output; the finishing line
           // must then be absent.
           e.RunStarted();
           throw Failure("Нет файла caption.DBF");
         },
         1, "Ждите!!!\n", "Нет файла caption.DBF.\n"},
        {"start-up that fails", [](RunEvents&) { throw Failure("Stop!"); }, 1, "", "Stop!\n"},
        {"foreign exception", [](RunEvents&) { throw 7; }, 1, "", "Неизвестная ошибка.\n"},
    };
    for (const auto& c : cases) {
      // Fresh streams for each case keep one job's text out of the next comparison.
      std::ostringstream out, err;
      QVERIFY2(RunBatch(c.job, out, err) == c.exitCode, c.name);
      QVERIFY2(out.str() == c.out, (c.name + (": " + out.str())).c_str());
      QVERIFY2(err.str() == c.err, (c.name + (": " + err.str())).c_str());
    }
  }
};

PAYTRANS_APP_TEST(BatchRunTest);

}  // namespace
}  // namespace paytrans

#include "batch_run_test.moc"
