// The run's report (CSV and JSON Lines) and its record in the run log.
#include <QTest>
#include <fstream>

#include "app/run_log.h"
#include "app/run_report.h"
#include "tests/app/app_test.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::FileText;
using test_support::TempDir;

// The recipient holds a comma, so a CSV form that prints it has to quote the cell. The failed line
// and code keep their defaults here; TwoDocuments sets them for the rejected document.
DocumentOutcome Document(const char* exchangeId, const char* newId, const char* number, bool imported,
                         const char* error = "") {
  DocumentOutcome d;
  d.exchangeId = exchangeId;
  d.newId = newId;
  d.docNumber = number;
  d.date = "14.12.2026";
  d.amount = "100.5";
  d.recipient = "7702000002, 40702810900000000001";
  d.imported = imported;
  d.error = error;
  return d;
}

// One imported and one rejected document, the second with quotes and a comma in its error to force
// CSV quoting and JSON escaping. The counters are set by hand and do not follow the lists: three
// orphan lines are counted while one is listed, so the expected totals show that a report prints
// the counters and does not count rows.
RunSummary TwoDocuments() {
  RunSummary s;
  s.documents = {Document("1", "901", "11", true), Document("2", "902", "12", false, "Неверный \"КЦСР\", снова")};
  s.documents[1].failedLine = "905";
  s.documents[1].failedCode = "SOURCEKCS 999";
  s.importedDocuments = 1;
  s.importedLines = 2;
  s.rejectedDocuments = 1;
  s.orphanLinesRemoved = 3;
  s.leftLines = {{7, "15", "99", "1.00", "Без документа", false}};
  return s;
}

// The UTF-8 byte order mark, by which spreadsheets recognise the encoding. The CSV texts start
// with it, the JSON Lines texts must not.
constexpr const char* kBom = "\xEF\xBB\xBF";

class RunRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // An error without the commit flag overrides the summary: document 1, marked as imported,
  // becomes "not imported" with no target id and takes the run's error, document 2 keeps its own,
  // and the orphan line and the totals are left out. With the third member true the documents stay
  // as in a finished run and the error is added at the end.
  void ReportsOfGoodAndFailedRuns() {
    struct Case {
      const char* name;
      RunOutcome outcome;
      std::string csv, jsonLines;
    } cases[] = {
        {"finished",
         {TwoDocuments(), std::nullopt},
         std::string(kBom) + "exchange id,new id,document,outcome,target id,error\r\n"
                             "1,901,11,imported,901,\r\n"
                             "2,902,12,rejected,,\"Неверный \"\"КЦСР\"\", снова\"\r\n"
                             "15,,,orphan line removed,,\"detail.DBF row 7, RECORDIND 99, SUMMA 1.00, NOTE Без "
                             "документа\"\r\n",
         "{\"exchange_id\":\"1\",\"new_id\":\"901\",\"document\":\"11\",\"outcome\":\"imported\",\"target_id\":\"901\","
         "\"error\":\"\"}\n"
         "{\"exchange_id\":\"2\",\"new_id\":\"902\",\"document\":\"12\",\"outcome\":\"rejected\",\"target_id\":\"\","
         "\"error\":\"Неверный \\\"КЦСР\\\", снова\"}\n"
         "{\"line_row\":7,\"line_id\":\"15\",\"recordind\":\"99\",\"summa\":\"1.00\",\"note\":\"Без документа\","
         "\"outcome\":\"orphan line removed\"}\n"
         "{\"run\":\"finished\",\"imported_documents\":1,\"imported_lines\":2,\"rejected_documents\":1,"
         "\"orphan_lines_removed\":3,\"lines_held_back\":0,\"recalled_rows_deleted\":0}\n"},
        {"failed after the checks",
         {TwoDocuments(), std::string("Нет связи\nс базой")},
         std::string(kBom) + "exchange id,new id,document,outcome,target id,error\r\n"
                             "1,901,11,not imported,,\"Нет связи\nс базой\"\r\n"
                             "2,902,12,not imported,,\"Неверный \"\"КЦСР\"\", снова\"\r\n",
         "{\"exchange_id\":\"1\",\"new_id\":\"901\",\"document\":\"11\",\"outcome\":\"not imported\","
         "\"target_id\":\"\",\"error\":\"Нет связи\\nс базой\"}\n"
         "{\"exchange_id\":\"2\",\"new_id\":\"902\",\"document\":\"12\",\"outcome\":\"not imported\","
         "\"target_id\":\"\",\"error\":\"Неверный \\\"КЦСР\\\", снова\"}\n"
         "{\"run\":\"failed\",\"error\":\"Нет связи\\nс базой\"}\n"},
        {"failed after the commit",
         {TwoDocuments(), std::string("Файлы не закончены"), true},
         std::string(kBom) + "exchange id,new id,document,outcome,target id,error\r\n"
                             "1,901,11,imported,901,\r\n"
                             "2,902,12,rejected,,\"Неверный \"\"КЦСР\"\", снова\"\r\n"
                             "15,,,orphan line removed,,\"detail.DBF row 7, RECORDIND 99, SUMMA 1.00, NOTE Без "
                             "документа\"\r\n"
                             ",,,failed after the commit,,Файлы не закончены\r\n",
         "{\"exchange_id\":\"1\",\"new_id\":\"901\",\"document\":\"11\",\"outcome\":\"imported\",\"target_id\":\"901\","
         "\"error\":\"\"}\n"
         "{\"exchange_id\":\"2\",\"new_id\":\"902\",\"document\":\"12\",\"outcome\":\"rejected\",\"target_id\":\"\","
         "\"error\":\"Неверный \\\"КЦСР\\\", снова\"}\n"
         "{\"line_row\":7,\"line_id\":\"15\",\"recordind\":\"99\",\"summa\":\"1.00\",\"note\":\"Без документа\","
         "\"outcome\":\"orphan line removed\"}\n"
         "{\"run\":\"failed after the commit\",\"imported_documents\":1,\"imported_lines\":2,\"rejected_documents\":1,"
         "\"orphan_lines_removed\":3,\"lines_held_back\":0,\"recalled_rows_deleted\":0,\"error\":\"Файлы не "
         "закончены\"}\n"},
        {"failed before the checks",
         {std::nullopt, std::string("detail.DBF was not found")},
         std::string(kBom) + "exchange id,new id,document,outcome,target id,error\r\n"
                             ",,,failed,,detail.DBF was not found\r\n",
         "{\"run\":\"failed\",\"error\":\"detail.DBF was not found\"}\n"},
    };
    // One folder serves the whole loop, so from the second case on run.JSONL is also written over
    // an earlier report. The short last case would show leftovers of the longer third one.
    TempDir dir;
    for (const auto& c : cases) {
      QVERIFY2(ReportCsv(c.outcome) == c.csv, c.name);
      QVERIFY2(ReportJsonLines(c.outcome) == c.jsonLines, c.name);
      // The file's name chooses the form; an older report is replaced whole.
      std::ofstream(dir / "run.csv") << std::string(100000, 'x');
      // The stream above is a temporary, closed at the end of its statement, so its 100000 bytes
      // are in the file by now. They outnumber those of the expected reports, and a write without
      // truncation would leave a tail of x.
      WriteReport(dir / "run.csv", c.outcome);
      // The extension is matched without regard to case.
      WriteReport(dir / "run.JSONL", c.outcome);
      QVERIFY2(FileText(dir / "run.csv") == c.csv, c.name);
      QVERIFY2(FileText(dir / "run.JSONL") == c.jsonLines, c.name);
    }
  }

  // Document 1 was imported and must not appear. The last two cells come from failedLine and
  // failedCode, which the run's report leaves out.
  void RejectedDocumentsAsCsv() {
    QCOMPARE(RejectedDocumentsCsv(TwoDocuments()), std::string(kBom) +
                                                       "document,date,amount,recipient,error,line,line code\r\n"
                                                       "12,14.12.2026,100.5,\"7702000002, 40702810900000000001\","
                                                       "\"Неверный \"\"КЦСР\"\", снова\",905,SOURCEKCS 999\r\n");
  }

  // Texts from the exchange files that a spreadsheet would compute are
  // written as text; numbers stay numbers.
  void FormulaCellsAreWrittenAsText() {
    // CSV quoting applies after the apostrophe is added: a cell with a quote or a carriage return
    // is quoted as well, one with a tab is not. A leading sign alone does not decide it: -100.50
    // and +3 read as numbers and stay, while -1+2 gets the apostrophe.
    const struct {
      const char* text;
      const char* cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+7 495", "'+7 495"},
        {"-1+2", "'-1+2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"-100.50", "-100.50"},
        {"+3", "+3"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) {
      RunSummary summary = TwoDocuments();
      summary.documents[1].error = c.text;
      const std::string csv = RejectedDocumentsCsv(summary);
      const std::string expected = std::string(",\"7702000002, 40702810900000000001\",") + c.cell + ",905,";
      QVERIFY2(csv.find(expected) != std::string::npos, csv.c_str());
    }
  }

  void TheLogKeepsOneLineARunWithinItsLimit() {
    RunRecord record;
    record.start = "2026-12-15T10:00:00+0000";
    record.end = "2026-12-15T10:00:02+0000";
    record.user = "buh";
    record.host = "pc1";
    record.exchangeFolder = "/srv/1c";
    record.target = "db:/data/tolm.gdb (user sysdba)";
    record.outcome.summary = TwoDocuments();
    // The log line has the totals and the left lines but no entry for each document. It is one
    // JSON object and a single newline, so the log can be read line by line.
    QCOMPARE(RunRecordLine(record),
             std::string("{\"start\":\"2026-12-15T10:00:00+0000\",\"end\":\"2026-12-15T10:00:02+0000\","
                         "\"user\":\"buh\",\"host\":\"pc1\",\"exchange_folder\":\"/srv/1c\","
                         "\"target\":\"db:/data/tolm.gdb (user sysdba)\",\"outcome\":\"finished\","
                         "\"imported_documents\":1,\"imported_lines\":2,\"rejected_documents\":1,"
                         "\"orphan_lines_removed\":3,\"lines_held_back\":0,\"recalled_rows_deleted\":0,"
                         "\"left_lines\":[{\"line_row\":7,\"line_id\":\"15\",\"recordind\":\"99\",\"summa\":\"1.00\","
                         "\"note\":\"Без документа\",\"outcome\":\"orphan line removed\"}],\"error\":\"\"}\n"));
    RunRecord failed = record;
    failed.outcome = {std::nullopt, std::string("Stop")};
    // A run without a summary has no totals and no left_lines. The comparison starts at the
    // "outcome" key because the fields before it are copied from record.
    QCOMPARE(RunRecordLine(failed).substr(RunRecordLine(failed).find("\"outcome\"")),
             std::string("\"outcome\":\"failed\",\"error\":\"Stop\"}\n"));

    TempDir dir;
    // The test does not make these folders; AppendRunRecord has to.
    const auto log = dir / "state/paytrans/runs.log";
    AppendRunRecord(log, record);
    AppendRunRecord(log, failed);
    QCOMPARE(FileText(log), RunRecordLine(record) + RunRecordLine(failed));
    // A full log is kept once as runs.log.1 and starts anew.
    std::ofstream(log, std::ios::app) << std::string(kRunLogLimit, 'x');
    // The file now holds the limit plus two records, so this append first moves it aside and then
    // writes to a new one.
    AppendRunRecord(log, record);
    QCOMPARE(FileText(log), RunRecordLine(record));
    // The old log is kept in full and without the new record: the filler of kRunLogLimit bytes
    // plus the first two lines.
    QCOMPARE(std::filesystem::file_size(log.string() + ".1"),
             kRunLogLimit + (RunRecordLine(record) + RunRecordLine(failed)).size());
  }

  // XDG_STATE_HOME comes before HOME, and HOME gets .local/state added. With neither set there is
  // no path, so a caller must expect an empty optional.
  void TheLogsPlace() {
    struct Case {
      std::optional<std::string> state, home;
      std::optional<std::filesystem::path> log;
    } cases[] = {
        {"/var/state", "/home/buh", "/var/state/paytrans/runs.log"},
        {std::nullopt, "/home/buh", "/home/buh/.local/state/paytrans/runs.log"},
        {"", "/home/buh", "/home/buh/.local/state/paytrans/runs.log"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
      // RunLogPath takes its lookup as a function, so the cases need not change the environment of
      // the test process.
      const auto environment = [&c](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "XDG_STATE_HOME") return c.state;
        if (std::string(name) == "HOME") return c.home;
        return std::nullopt;
      };
      QCOMPARE(RunLogPath(environment), c.log);
    }
  }
};

PAYTRANS_APP_TEST(RunRecordTest);

}  // namespace
}  // namespace paytrans

#include "run_record_test.moc"
