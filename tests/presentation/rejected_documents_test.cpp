// The rejected documents as rows, tab-separated text and CSV, amounts and
// dates in each locale's convention.
#include "presentation/rejected_documents.h"

#include <string>

#include <gtest/gtest.h>

#include "presentation/rejected_documents_csv.h"
#include "presentation/summary_text.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_run_summary.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::TwoDocumentsSummary;

// These three bytes are U+FEFF in UTF-8. The CSV texts expected below start with them, while the
// tab-separated text has none.
constexpr const char* kBom = "\xEF\xBB\xBF";
// This is U+00A0 in UTF-8, two bytes, the separator between groups of three digits in the Russian
// amounts shown on screen. An ordinary space in its place would make the comparisons below fail.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

// The same summary goes through two stages: the rows keep the run's raw cells, and the
// tab-separated text then formats and cleans them.
TEST(RejectedDocumentsTest, RowsAndTabSeparatedText) {
  RunSummary summary = TwoDocumentsSummary();
  // The rows must give this text back unchanged. In the tab-separated text the tab and the line
  // break each become one space, giving "first second third".
  summary.documents[1].error = "first\tsecond\nthird";
  // The summary has two documents but one row comes out, since the imported document 11 is left
  // out. Amount and date are still as the run gave them: "100.5", not "100.50".
  EXPECT_EQ(RejectedDocumentRows(summary),
            std::vector<RejectedDocumentRow>({{"12", "14.12.2026", "100.5", "7702000002, 40702810900000000001",
                                               "first\tsecond\nthird", "905", "SOURCEKCS 999"}}));
  // The kinds stand in the order of the cells in a row, seven of each, so the kind at index 2
  // tells how to read the amount at index 2. A column added or moved in one list has to change in
  // the other too.
  EXPECT_EQ(RejectedDocumentColumnKinds(),
            std::vector<ColumnKind>({ColumnKind::kIdentifier, ColumnKind::kDate, ColumnKind::kAmount, ColumnKind::kText,
                                     ColumnKind::kText, ColumnKind::kIdentifier, ColumnKind::kText}));
  // A tab or a line break would split its cell; amounts and dates are
  // written as a spreadsheet of the convention's locale reads them.
  EXPECT_EQ(RejectedDocumentsTabText(summary, EnglishNumbers()),
            "Document\tDate\tAmount\tRecipient\tError\tLine in detail.DBF\tLine code\n"
            "12\t2026-12-14\t100.50\t7702000002, 40702810900000000001\tfirst second third\t905\tSOURCEKCS 999\n");
  // One decimal is padded to two, and the digits are not grouped: "1234567.8" becomes
  // "1234567,80", with no separator a reading program would have to undo.
  summary.documents[1].amount = "1234567.8";
  EXPECT_EQ(RejectedDocumentsTabText(summary, RussianNumbers()),
            "Document\tDate\tAmount\tRecipient\tError\tLine in detail.DBF\tLine code\n"
            "12\t14.12.2026\t1234567,80\t7702000002, 40702810900000000001\tfirst second third\t905\tSOURCEKCS 999\n");
}

// Batch mode lists the rejected documents with their dates and amounts as
// the window shows them.
TEST(RejectedDocumentsTest, TheBatchListingWritesAmountsAsTheWindowShowsThem) {
  // Document 11 in this summary is imported, so the listing is expected to hold one line, the one
  // for document 12.
  RunSummary summary = TwoDocumentsSummary();
  summary.documents[1].amount = "1234567.8";
  summary.documents[1].error = "Неверный КЦСР";
  // Unlike the tab-separated text, this listing groups the digits: 1234567.8 is split as 1, 234,
  // 567 and gets the decimals 80.
  EXPECT_EQ(RejectedDocumentsText(summary, RussianNumbers()),
            std::string("Rejected: document 12 of 14.12.2026, amount 1") + kNoBreakSpace + "234" + kNoBreakSpace +
                "567,80: Неверный КЦСР\n");
  EXPECT_EQ(RejectedDocumentsText(summary, EnglishNumbers()),
            "Rejected: document 12 of 2026-12-14, amount 1,234,567.80: Неверный КЦСР\n");
  // The imported flag decides, not the error text: the error set above is still there, yet the
  // listing becomes empty, without a heading or a blank line.
  summary.documents[1].imported = true;
  EXPECT_EQ(RejectedDocumentsText(summary, RussianNumbers()), "");
}

// Amounts with two decimals or more, grouped on screen and plain for other
// programs; dates in the convention's order; what is not a number or a date
// stays as the run gave it.
TEST(RejectedDocumentsTest, AmountsAndDatesInEachConvention) {
  // A std::string is needed here because the table joins it to literals with +, which two
  // character pointers cannot do.
  const std::string nbsp = kNoBreakSpace;
  // "Shown" is the grouped form, "plain" the ungrouped one. Decimals are padded to two but not
  // cut, so 0.5 gives 0.50 and 0.125 keeps three. 92233720368547758.07 is the largest signed
  // 64-bit number when counted in hundredths; a double of that size moves in steps of 16 and would
  // lose its last digits.
  const struct {
    std::string amount, englishShown, englishPlain, russianShown, russianPlain;
  } amounts[] = {
      {"0.5", "0.50", "0.50", "0,50", "0,50"},
      {"1234567.89", "1,234,567.89", "1234567.89", "1" + nbsp + "234" + nbsp + "567,89", "1234567,89"},
      {"-12", "-12.00", "-12.00", "-12,00", "-12,00"},
      {"-1000.05", "-1,000.05", "-1000.05", "-1" + nbsp + "000,05", "-1000,05"},
      {"100", "100.00", "100.00", "100,00", "100,00"},
      {"0.125", "0.125", "0.125", "0,125", "0,125"},
      {"123456789012345.67", "123,456,789,012,345.67", "123456789012345.67",
       "123" + nbsp + "456" + nbsp + "789" + nbsp + "012" + nbsp + "345,67", "123456789012345,67"},
      {"92233720368547758.07", "92,233,720,368,547,758.07", "92233720368547758.07",
       "92" + nbsp + "233" + nbsp + "720" + nbsp + "368" + nbsp + "547" + nbsp + "758,07", "92233720368547758,07"},
      {"(unreadable)", "(unreadable)", "(unreadable)", "(unreadable)", "(unreadable)"},
      {"", "", "", "", ""},
  };
  for (const auto& a : amounts) {
    SCOPED_TRACE(a.amount);
    EXPECT_EQ(AmountText(a.amount, EnglishNumbers(), DigitGrouping::kGrouped), a.englishShown);
    EXPECT_EQ(AmountText(a.amount, EnglishNumbers(), DigitGrouping::kPlain), a.englishPlain);
    EXPECT_EQ(AmountText(a.amount, RussianNumbers(), DigitGrouping::kGrouped), a.russianShown);
    EXPECT_EQ(AmountText(a.amount, RussianNumbers(), DigitGrouping::kPlain), a.russianPlain);
  }
  // A text counts as a date when it has two-digit day and month and names a real day. So
  // 29.02.2024 is turned round for English, while 31.04.2026, a day April does not have, and
  // 4.12.2026, with its one-digit day, stay as they are. The year keeps four digits, as in
  // 0001-01-01.
  const struct {
    const char* date;
    const char* english;
    const char* russian;
  } dates[] = {
      {"14.12.2026", "2026-12-14", "14.12.2026"},
      {"29.02.2024", "2024-02-29", "29.02.2024"},
      {"01.01.0001", "0001-01-01", "01.01.0001"},
      {"31.04.2026", "31.04.2026", "31.04.2026"},
      {"4.12.2026", "4.12.2026", "4.12.2026"},
      {"(unreadable)", "(unreadable)", "(unreadable)"},
      {"", "", ""},
  };
  for (const auto& d : dates) {
    SCOPED_TRACE(d.date);
    EXPECT_EQ(DateText(d.date, EnglishNumbers()), d.english);
    EXPECT_EQ(DateText(d.date, RussianNumbers()), d.russian);
  }
}

// The convention chooses the field separator along with the number format, since a decimal comma
// would collide with a comma between fields. The recipient holds a comma and is therefore quoted
// in the English file but not in the Russian one. The error is quoted in both, because it contains
// quotation marks, which are doubled inside the field.
TEST(RejectedDocumentsTest, AsCsv) {
  const struct {
    NumberConvention numbers;
    std::string csv;
  } cases[] = {
      {EnglishNumbers(), std::string(kBom) + "Document,Date,Amount,Recipient,Error,Line in detail.DBF,Line code\r\n"
                                             "12,2026-12-14,100.50,\"7702000002, 40702810900000000001\","
                                             "\"Неверный \"\"КЦСР\"\", снова\",905,SOURCEKCS 999\r\n"},
      {RussianNumbers(), std::string(kBom) + "Document;Date;Amount;Recipient;Error;Line in detail.DBF;Line code\r\n"
                                             "12;14.12.2026;100,50;7702000002, 40702810900000000001;"
                                             "\"Неверный \"\"КЦСР\"\", снова\";905;SOURCEKCS 999\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RejectedDocumentsCsv(TwoDocumentsSummary(), c.numbers), c.csv);
    test_support::TempDir dir;
    // An empty string means the file was saved. The file must then hold the same bytes as the text
    // built in memory, with \r\n kept as written.
    EXPECT_EQ(SaveRejectedDocumentsCsv(dir / "rejected.csv", TwoDocumentsSummary(), c.numbers), "");
    EXPECT_EQ(test_support::FileText(dir / "rejected.csv"), c.csv);
    // The saver does not create missing folders; it reports the failure as a non-empty text.
    EXPECT_NE(SaveRejectedDocumentsCsv(dir / "no/such/folder/x.csv", TwoDocumentsSummary(), c.numbers), "");
  }
}

// Texts from the exchange files that a spreadsheet would compute are
// written as text; numbers stay numbers, with either decimal separator; a
// field holding the convention's field separator is quoted.
TEST(RejectedDocumentsTest, FormulaCellsAreWrittenAsText) {
  // An apostrophe goes before a cell that begins with =, +, -, @, a tab or a carriage return,
  // unless the whole cell is a number in the file's convention. So -100.50 stays bare in English
  // but gets the apostrophe in Russian, and -100,50 the other way round. In "a=b" the sign is not
  // first, so nothing is added. Quoting is decided separately, by separators, quotation marks and
  // line breaks.
  const struct {
    const char* text;
    const char* englishCell;
    const char* russianCell;
  } cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\"", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+7 495", "'+7 495", "'+7 495"},
      {"-1+2", "'-1+2", "'-1+2"},
      {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\"", "\"'\rCR\""},
      {"-100.50", "-100.50", "'-100.50"},
      {"-100,50", "\"'-100,50\"", "-100,50"},
      {"+3", "+3", "+3"},
      {"a=b", "a=b", "a=b"},
      {"=1;2", "'=1;2", "\"'=1;2\""},
      {"a;b", "a;b", "\"a;b\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RunSummary summary = TwoDocumentsSummary();
    summary.documents[1].error = c.text;
    const std::string english = RejectedDocumentsCsv(summary, EnglishNumbers());
    // The pattern runs from the recipient before the cell to the line number 905 after it, so a
    // stray or missing quotation mark or apostrophe at either end of the cell fails the test.
    EXPECT_NE(english.find(std::string(",\"7702000002, 40702810900000000001\",") + c.englishCell + ",905,"),
              std::string::npos)
        << english;
    const std::string russian = RejectedDocumentsCsv(summary, RussianNumbers());
    EXPECT_NE(russian.find(std::string(";7702000002, 40702810900000000001;") + c.russianCell + ";905;"),
              std::string::npos)
        << russian;
  }
}

// The name offered for saving carries the run's date and the type's suffix
// ("Отклонённые документы 2026-12-18.xlsx" in Russian).
TEST(RejectedDocumentsTest, FileNameCarriesTheDate) {
  // The date is used as passed, year first, and the suffix brings its own dot. No translation is
  // installed here, so the English name comes out.
  EXPECT_EQ(RejectedDocumentsFileName("2026-12-18", ".xlsx"), "Rejected documents 2026-12-18.xlsx");
  EXPECT_EQ(RejectedDocumentsFileName("2027-01-02", ".csv"), "Rejected documents 2027-01-02.csv");
}

}  // namespace
}  // namespace paytrans
