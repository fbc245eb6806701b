// The run's report (CSV and JSON Lines) and its record in the run log.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "base/utf8.h"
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

// The CSV reports below begin with this UTF-8 byte order mark; the JSON Lines reports do not,
// since their first byte must open an object.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Sets the time zone for the whole process; null removes the setting. The C library has to be told
// to read TZ again, or local times could still follow the zone before. On Windows an empty value
// removes the variable, which is why null becomes "" there.
void SetZone(const char* zone) {
#ifdef _WIN32
  ::_putenv_s("TZ", zone ? zone : "");
  ::_tzset();
#else
  // The last argument of setenv allows overwriting; with 0 the zone of the first case would stay
  // in force for those after it.
  if (zone)
    ::setenv("TZ", zone, 1);
  else
    ::unsetenv("TZ");
  ::tzset();
#endif
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of its year.
  year -= month <= 2;
  // Integer division rounds towards zero, so years below zero are shifted first: -1 gives -400 /
  // 400 = -1, not 0.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long of_era = year - era * 400;
  // The day within the March-based year, from 0. For 1 January the month becomes 10, and (153 * 10
  // + 2) / 5 gives 306, the days from March to the end of December.
  const long long of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  // Adds a leap day for each fourth year of the era and takes one back for each hundredth. The
  // four-hundredth needs no term, as of_era stops at 399.
  const long long of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  // An era of 400 years has 146097 days, and 719468 moves the zero from 1 March of year 0 to
  // 1970-01-01. Checked with that date: year 1969 gives era 4 and of_era 369, then 134685 + 92 - 3
  // + 306 = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + of_cycle - 719468;
}

// Each outcome is turned into both forms, in memory and as files. What the report says of a
// document depends on the run as well: a failure before the commit turns "imported" and "rejected"
// alike into "not imported".
TEST(RunRecordTest, ReportsOfGoodAndFailedRuns) {
  // The outcome holds the summary, the run's error and a flag for a failure after the commit. In
  // "failed after the checks" document 11, which has no error of its own, gets the run's error,
  // while document 12 keeps its own; target ids, orphan lines and counts are left out. With the
  // flag set the documents keep their results, and the failure comes as one more CSV row and in
  // the closing JSON object. Without a summary the failure is all there is to report.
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
    // The file just filled with 100000 characters is longer than the report, so a writer that did
    // not cut it would leave x's behind the new text. The next call shows that the suffix is
    // matched without regard to case.
    WriteReport(dir / "run.csv", c.outcome);
    WriteReport(dir / "run.JSONL", c.outcome);
    EXPECT_EQ(FileText(dir / "run.csv"), c.csv) << c.name;
    EXPECT_EQ(FileText(dir / "run.JSONL"), c.jsonLines) << c.name;
  }
}

// The log is built up step by step, and each later check relies on the records appended before it,
// so the order of the calls matters.
TEST(RunRecordTest, TheLogKeepsOneLineARunWithinItsLimit) {
  RunRecord record;
  record.start = "2026-12-15T10:00:00+0000";
  record.end = "2026-12-15T10:00:02+0000";
  record.user = "buh";
  record.host = "pc1";
  record.exchangeFolder = "/srv/1c";
  record.target = "db:/data/tolm.gdb (user sysdba)";
  record.outcome.summary = TwoDocumentsSummary();
  // The whole line is compared, so the order of the fields is fixed too, and the line break at its
  // end is part of the record. Rejected documents are only counted here, whereas the orphan line
  // is written out under left_lines. A finished run has an empty error and neither failure_kind
  // nor exit_code.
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
  // Only the part from "outcome" on is compared, as what precedes it is the same as in the record
  // above. Without a summary there are no counts and no left_lines, and a failure kind that was
  // not set is written as "other".
  EXPECT_EQ(RunRecordLine(failed).substr(RunRecordLine(failed).find("\"outcome\"")),
            std::string("\"outcome\":\"failed\",\"error\":\"Stop\",\"failure_kind\":\"other\",\"exit_code\":1}\n"));
  // A failed run's record says of what kind its failure was, and what the
  // program's exit code was after it.
  const struct {
    // The first three kinds give exit code 75, the last two give 1. kNotANumber has no word of its
    // own in the log and shares "other" with an unset kind.
    FailureKind kind;
    const char* tail;
  } kinds[] = {
      {FailureKind::kBusy, "\"failure_kind\":\"busy\",\"exit_code\":75}\n"},
      {FailureKind::kUnreachable, "\"failure_kind\":\"unreachable\",\"exit_code\":75}\n"},
      {FailureKind::kAfterCommit, "\"failure_kind\":\"after commit\",\"exit_code\":75}\n"},
      {FailureKind::kSettings, "\"failure_kind\":\"settings\",\"exit_code\":1}\n"},
      {FailureKind::kNotANumber, "\"failure_kind\":\"other\",\"exit_code\":1}\n"},
  };
  for (const auto& c : kinds) {
    RunRecord kind = failed;
    kind.outcome.failureKind = c.kind;
    // Matching the end of the line, with its brace and line break, also proves that nothing
    // follows the exit code.
    EXPECT_TRUE(RunRecordLine(kind).ends_with(std::string("\"error\":\"Stop\",") + c.tail)) << RunRecordLine(kind);
  }

  // The folders state and paytrans do not exist yet; the first append has to create them.
  TempDir dir;
  const auto log = dir / "state/paytrans/runs.log";
  AppendRunRecord(log, record);
  AppendRunRecord(log, failed);
  EXPECT_EQ(FileText(log), RunRecordLine(record) + RunRecordLine(failed));
  // A full log is kept once as runs.log.1 and starts anew.
  std::ofstream(log, std::ios::app) << std::string(kRunLogLimit, 'x');
  // The two records and the filler already put the log past its limit, so this append first moves
  // the file aside and then writes its record as the only line of a new one.
  AppendRunRecord(log, record);
  EXPECT_EQ(FileText(log), RunRecordLine(record));
  // The size kept is the limit plus both earlier lines: the old log is moved whole, not trimmed to
  // the limit.
  EXPECT_EQ(std::filesystem::file_size(log.string() + ".1"),
            kRunLogLimit + (RunRecordLine(record) + RunRecordLine(failed)).size());
}

// The log's times carry the offset from UTC as a number (Windows' own %z
// would give the zone's name), and the local time less that offset is the
// moment itself.
TEST(RunRecordTest, TimesAreIso8601WithANumericOffset) {
  // POSIX counts the hours west of Greenwich as positive, so the signs are reversed: MSK-3 is
  // three hours ahead of UTC, +0300, and EST5 five hours behind, -0500. IST-5:30 covers an offset
  // that is not a whole number of hours.
  struct Case {
    const char* zone;  // a POSIX TZ, which Windows' C library reads too
    const char* offset;
  } cases[] = {{"MSK-3", "+0300"}, {"UTC0", "+0000"}, {"EST5", "-0500"}, {"IST-5:30", "+0530"}};
  // The text is copied because the pointer from getenv may no longer be valid once TZ is changed.
  // After that the pointer serves only to tell an unset variable from a set one.
  const char* kept = std::getenv("TZ");
  const std::string before = kept ? kept : "";
  const std::time_t moment = 1797669825;  // 2026-12-18T06:43:45Z
  for (const Case& c : cases) {
    SetZone(c.zone);
    const std::string time = LogTime(moment);
    // 19 characters of date and time and 5 of offset. The check has to stop the test, since taking
    // the tail of a text shorter than 19 characters would throw.
    ASSERT_EQ(time.size(), 24u) << c.zone << ": " << time;
    EXPECT_EQ(time.substr(19), c.offset) << c.zone;
    int year, month, day, hour, minute, second;
    ASSERT_EQ(std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second), 6);
    const int sign = c.offset[0] == '-' ? -1 : 1;
    // The sign applies to hours and minutes together: "+0530" gives 5 * 60 + 30 = 330 minutes,
    // "-0500" gives -300.
    const int offset = sign * (std::stoi(std::string(c.offset + 1, 2)) * 60 + std::stoi(std::string(c.offset + 3, 2)));
    // Local time runs ahead of UTC by the offset, so subtracting it must give back the same moment
    // in each zone. An offset that did not match the printed hour would show up here even if its
    // text were right.
    EXPECT_EQ(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset * 60,
              static_cast<long long>(moment))
        << c.zone << ": " << time;
  }
  // TZ belongs to the whole process, so tests run later would otherwise see the last zone of the
  // table. A variable that was not set is removed again instead of being set to an empty text.
  SetZone(kept ? before.c_str() : nullptr);
}

// A text in some code page other than UTF-8 (a system message as an older
// library words it) still gives a line of valid UTF-8.
TEST(RunRecordTest, TheLogIsValidUtf8WhateverTheErrorText) {
  RunRecord record;
  record.start = record.end = "2026-12-15T10:00:00+0300";
  record.exchangeFolder = "C:\\Обмен";
  // In \xCD\xE5 the first byte opens a two-byte UTF-8 sequence, but the second cannot continue it,
  // so neither byte can stand as it is.
  record.outcome = {std::nullopt, std::string("fbclient.dll: \xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xC1")};
  const std::string line = RunRecordLine(record);
  EXPECT_TRUE(IsUtf8(line)) << line;
  // Bytes that are not UTF-8 are replaced by U+FFFD, here EF BF BD, one for each byte, while the
  // ASCII around them stays: \xCD\xE5 gives two, then comes the space.
  EXPECT_NE(line.find("\"error\":\"fbclient.dll: \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos) << line;
  // Text that is already UTF-8 passes through unharmed; the backslash is doubled because JSON
  // requires it.
  EXPECT_NE(line.find("C:\\\\Обмен"), std::string::npos) << line;
}

TEST(RunRecordTest, TheLogsPlace) {
  // XDG_STATE_HOME comes first. An empty value counts as unset and leads to .local/state under
  // HOME. With neither variable there is no path at all, which callers must expect.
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
    // The lookup is passed in, so the cases need not touch the real environment, and an unset
    // variable (no value) can be told from an empty one.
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
