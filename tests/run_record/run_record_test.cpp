// The run's report (CSV and JSON Lines) and its record in the run log.
#include <fstream>

#include <gtest/gtest.h>

#include "run_record/run_log.h"
#include "run_record/run_report.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_run_summary.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::FileText;
using test_support::TempDir;
using test_support::TwoDocumentsSummary;

constexpr const char* kBom = "\xEF\xBB\xBF";

TEST(RunRecordTest, ReportsOfGoodAndFailedRuns) {
  struct Case {
    const char* name;
    RunOutcome outcome;
    std::string csv, jsonLines;
  } cases[] = {
      {"finished",
       {TwoDocumentsSummary(), std::nullopt},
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
       {TwoDocumentsSummary(), std::string("Нет связи\nс базой")},
       std::string(kBom) + "exchange id,new id,document,outcome,target id,error\r\n"
                           "1,901,11,not imported,,\"Нет связи\nс базой\"\r\n"
                           "2,902,12,not imported,,\"Неверный \"\"КЦСР\"\", снова\"\r\n",
       "{\"exchange_id\":\"1\",\"new_id\":\"901\",\"document\":\"11\",\"outcome\":\"not imported\","
       "\"target_id\":\"\",\"error\":\"Нет связи\\nс базой\"}\n"
       "{\"exchange_id\":\"2\",\"new_id\":\"902\",\"document\":\"12\",\"outcome\":\"not imported\","
       "\"target_id\":\"\",\"error\":\"Неверный \\\"КЦСР\\\", снова\"}\n"
       "{\"run\":\"failed\",\"error\":\"Нет связи\\nс базой\"}\n"},
      {"failed after the commit",
       {TwoDocumentsSummary(), std::string("Файлы не закончены"), true},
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
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(ReportCsv(c.outcome), c.csv) << c.name;
    EXPECT_EQ(ReportJsonLines(c.outcome), c.jsonLines) << c.name;
    // The file's name chooses the form; an older report is replaced whole.
    std::ofstream(dir / "run.csv") << std::string(100000, 'x');
    WriteReport(dir / "run.csv", c.outcome);
    WriteReport(dir / "run.JSONL", c.outcome);
    EXPECT_EQ(FileText(dir / "run.csv"), c.csv) << c.name;
    EXPECT_EQ(FileText(dir / "run.JSONL"), c.jsonLines) << c.name;
  }
}

TEST(RunRecordTest, TheLogKeepsOneLineARunWithinItsLimit) {
  RunRecord record;
  record.start = "2026-12-15T10:00:00+0000";
  record.end = "2026-12-15T10:00:02+0000";
  record.user = "buh";
  record.host = "pc1";
  record.exchangeFolder = "/srv/1c";
  record.target = "db:/data/tolm.gdb (user sysdba)";
  record.outcome.summary = TwoDocumentsSummary();
  EXPECT_EQ(RunRecordLine(record),
            std::string("{\"start\":\"2026-12-15T10:00:00+0000\",\"end\":\"2026-12-15T10:00:02+0000\","
                        "\"user\":\"buh\",\"host\":\"pc1\",\"exchange_folder\":\"/srv/1c\","
                        "\"target\":\"db:/data/tolm.gdb (user sysdba)\",\"outcome\":\"finished\","
                        "\"imported_documents\":1,\"imported_lines\":2,\"rejected_documents\":1,"
                        "\"orphan_lines_removed\":3,\"lines_held_back\":0,\"recalled_rows_deleted\":0,"
                        "\"left_lines\":[{\"line_row\":7,\"line_id\":\"15\",\"recordind\":\"99\",\"summa\":\"1.00\","
                        "\"note\":\"Без документа\",\"outcome\":\"orphan line removed\"}],\"error\":\"\"}\n"));
  RunRecord failed = record;
  failed.outcome = {std::nullopt, std::string("Stop")};
  EXPECT_EQ(RunRecordLine(failed).substr(RunRecordLine(failed).find("\"outcome\"")),
            std::string("\"outcome\":\"failed\",\"error\":\"Stop\"}\n"));

  TempDir dir;
  const auto log = dir / "state/paytrans/runs.log";
  AppendRunRecord(log, record);
  AppendRunRecord(log, failed);
  EXPECT_EQ(FileText(log), RunRecordLine(record) + RunRecordLine(failed));
  // A full log is kept once as runs.log.1 and starts anew.
  std::ofstream(log, std::ios::app) << std::string(kRunLogLimit, 'x');
  AppendRunRecord(log, record);
  EXPECT_EQ(FileText(log), RunRecordLine(record));
  EXPECT_EQ(std::filesystem::file_size(log.string() + ".1"),
            kRunLogLimit + (RunRecordLine(record) + RunRecordLine(failed)).size());
}

TEST(RunRecordTest, TheLogsPlace) {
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
    const auto environment = [&c](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "XDG_STATE_HOME") return c.state;
      if (std::string(name) == "HOME") return c.home;
      return std::nullopt;
    };
    EXPECT_EQ(RunLogPath(environment), c.log);
  }
}

}  // namespace
}  // namespace paytrans
