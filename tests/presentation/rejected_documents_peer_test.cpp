// The rejected documents' workbook and CSV as spreadsheet programs read them:
// python3-openpyxl opens the workbook, Python's csv module the CSV.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/message.h"
#include "presentation/rejected_documents_csv.h"
#include "presentation/rejected_documents_workbook.h"
#include "run_record/run_report.h"
#include "tests/support/dbf_peer.h"
#include "tests/support/file_text.h"
#include "tests/support/process_locale.h"
#include "tests/support/sample_run_summary.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::ProcessLocale;
using test_support::PythonString;
using test_support::RunPython;

constexpr const char* kLocales[] = {"C", "ru_RU.UTF-8"};

// The titles in Russian, as the program's translation has them.
std::string RussianTitles(const char* source) {
  const char* const titles[][2] = {{"Document", "Документ"},   {"Date", "Дата"},
                                   {"Amount", "Сумма"},        {"Recipient", "Получатель"},
                                   {"Error", "Ошибка"},        {"Line in detail.DBF", "Строка в detail.DBF"},
                                   {"Line code", "Код строки"}};
  for (const auto& title : titles)
    if (std::strcmp(source, title[0]) == 0) return title[1];
  return {};
}

// The program speaks Russian while it lives.
class RussianSpoken {
 public:
  RussianSpoken() { InstallTranslation(&RussianTitles); }
  ~RussianSpoken() { InstallTranslation(nullptr); }
};

// Rejected documents of every kind of amount and date: an ordinary one, a
// negative one, one more exact than a spreadsheet's number, unreadable and
// empty ones.
RunSummary MixedSummary() {
  RunSummary summary = test_support::TwoDocumentsSummary();
  const struct {
    const char* amount;
    const char* date;
  } documents[] = {{"1234567.89", "01.02.2026"},
                   {"-0.5", "31.12.1899"},
                   {"12345678901234567.89", "(unreadable)"},
                   {"(unreadable)", ""},
                   {"", "29.02.2024"}};
  DocumentOutcome rejected = summary.documents[1];
  summary.documents.pop_back();
  for (const auto& d : documents) {
    rejected.amount = d.amount;
    rejected.date = d.date;
    summary.documents.push_back(rejected);
  }
  return summary;
}

// A workbook's numbers are the file format's, with a decimal point, whatever
// the locale the program runs in: a Russian one prints 0,5 in C's printf.
TEST(RejectedDocumentsPeerTest, WorkbookHoldsNumbersDatesAndTextsInEveryLocale) {
  const RussianSpoken russian;
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    const ProcessLocale processLocale(locale);
    ASSERT_TRUE(processLocale.Active()) << "the system has no locale " << locale << " (scripts/setup makes it)";
    test_support::TempDir dir;
    const auto file = dir / "отклонённые.xlsx";
    ASSERT_EQ(SaveRejectedDocumentsWorkbook(file, test_support::TwoDocumentsSummary(), RussianNumbers()), "");
    // A second save replaces the first.
    ASSERT_EQ(SaveRejectedDocumentsWorkbook(file, MixedSummary(), RussianNumbers()), "");
    // The reader runs in the C locale: it reads the XML as every spreadsheet
    // does, whatever the locale it was written in.
    const std::string cells = RunPython(
        "import openpyxl, zipfile, re\n"
        "path = " +
        PythonString(file.string()) +
        "\n"
        "sheet = openpyxl.load_workbook(path).active\n"
        "for row in sheet.iter_rows(max_col=3):\n"
        "    print(' | '.join(type(c.value).__name__ + ' ' + repr(c.value) + ' ' + c.number_format for c in row))\n"
        "print(sheet['A1'].font.b, sheet.column_dimensions['E'].width >= len('Неверный \"КЦСР\", снова'))\n"
        "print(sum(c.value for c in sheet['C'] if isinstance(c.value, float)))\n"
        "xml = zipfile.ZipFile(path).read('xl/worksheets/sheet1.xml').decode()\n"
        "print(re.findall(r'\"[0-9]+,[0-9]+\"|>[0-9]+,[0-9]+<', xml))\n");
    EXPECT_EQ(cells,
              "str 'Документ' General | str 'Дата' General | str 'Сумма' General\n"
              "int 12 0 | datetime datetime.datetime(2026, 2, 1, 0, 0) dd.mm.yyyy | float 1234567.89 #,##0.00\n"
              "int 12 0 | str '31.12.1899' General | float -0.5 #,##0.00\n"
              "int 12 0 | str '(unreadable)' General | str '12345678901234567.89' General\n"
              "int 12 0 | NoneType None General | str '(unreadable)' General\n"
              "int 12 0 | datetime datetime.datetime(2024, 2, 29, 0, 0) dd.mm.yyyy | NoneType None General\n"
              "True True\n"
              "1234567.39\n"
              "[]\n");
    EXPECT_NE(SaveRejectedDocumentsWorkbook(dir / "no/such/folder/x.xlsx", MixedSummary(), RussianNumbers()), "");
  }
}

// A report asked for as a workbook has the report's rows, its IDs numbers.
TEST(RejectedDocumentsPeerTest, ReportWorkbookInEveryLocale) {
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    const ProcessLocale processLocale(locale);
    ASSERT_TRUE(processLocale.Active()) << "the system has no locale " << locale << " (scripts/setup makes it)";
    test_support::TempDir dir;
    const auto file = dir / "report.xlsx";
    WriteReport(file, {test_support::TwoDocumentsSummary(), std::nullopt});
    const std::string cells = RunPython(
        "import openpyxl\n"
        "for row in openpyxl.load_workbook(" +
        PythonString(file.string()) +
        ").active.iter_rows(max_col=5):\n"
        "    print(' | '.join(repr(c.value) for c in row))\n");
    EXPECT_EQ(cells,
              "'exchange id' | 'new id' | 'document' | 'outcome' | 'target id'\n"
              "1 | 901 | 11 | 'imported' | 901\n"
              "2 | 902 | 12 | 'rejected' | None\n"
              "15 | None | None | 'orphan line removed' | None\n");
  }
}

TEST(RejectedDocumentsPeerTest, CsvOpensIntoColumnsInEachConvention) {
  const RussianSpoken russian;
  const struct {
    NumberConvention numbers;
    const char* delimiter;
    const char* read;
  } cases[] = {
      {RussianNumbers(), ";",
       "True\n"
       "Документ|Дата|Сумма|Получатель|Ошибка|Строка в detail.DBF|Код строки\n"
       "12|01.02.2026|1234567,89|7702000002, 40702810900000000001|Неверный \"КЦСР\", снова|905|SOURCEKCS 999\n"
       "12|31.12.1899|-0,50|7702000002, 40702810900000000001|Неверный \"КЦСР\", снова|905|SOURCEKCS 999\n"},
      {EnglishNumbers(), ",",
       "True\n"
       "Документ|Дата|Сумма|Получатель|Ошибка|Строка в detail.DBF|Код строки\n"
       "12|2026-02-01|1234567.89|7702000002, 40702810900000000001|Неверный \"КЦСР\", снова|905|SOURCEKCS 999\n"
       "12|1899-12-31|-0.50|7702000002, 40702810900000000001|Неверный \"КЦСР\", снова|905|SOURCEKCS 999\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delimiter);
    test_support::TempDir dir;
    ASSERT_EQ(SaveRejectedDocumentsCsv(dir / "rejected.csv", MixedSummary(), c.numbers), "");
    const std::string read = RunPython(
        "import csv\n"
        "path = " +
        PythonString((dir / "rejected.csv").string()) +
        "\n"
        "print(open(path, 'rb').read().startswith(b'\\xef\\xbb\\xbf'))\n"
        "with open(path, newline='', encoding='utf-8-sig') as f:\n"
        "    for row in list(csv.reader(f, delimiter=" +
        PythonString(c.delimiter) + "))[:3]:\n" + "        print('|'.join(row))\n");
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
}  // namespace paytrans
