// The rejected documents as rows, tab-separated text and CSV.
#include "presentation/rejected_documents.h"

#include <string>

#include <gtest/gtest.h>

#include "presentation/rejected_documents_csv.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_run_summary.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

using test_support::TwoDocumentsSummary;

constexpr const char* kBom = "\xEF\xBB\xBF";

TEST(RejectedDocumentsTest, RowsAndTabSeparatedText) {
  RunSummary summary = TwoDocumentsSummary();
  summary.documents[1].error = "first\tsecond\nthird";
  EXPECT_EQ(RejectedDocumentRows(summary),
            std::vector<RejectedDocumentRow>({{"12", "14.12.2026", "100.5", "7702000002, 40702810900000000001",
                                               "first\tsecond\nthird", "905", "SOURCEKCS 999"}}));
  // A tab or a line break would split its cell.
  EXPECT_EQ(RejectedDocumentsTabText(summary),
            "Document\tDate\tAmount\tRecipient\tError\tLine\tLine code\n"
            "12\t14.12.2026\t100.5\t7702000002, 40702810900000000001\tfirst second third\t905\tSOURCEKCS 999\n");
}

TEST(RejectedDocumentsTest, AsCsv) {
  const std::string csv = std::string(kBom) +
                          "document,date,amount,recipient,error,line,line code\r\n"
                          "12,14.12.2026,100.5,\"7702000002, 40702810900000000001\","
                          "\"Неверный \"\"КЦСР\"\", снова\",905,SOURCEKCS 999\r\n";
  EXPECT_EQ(RejectedDocumentsCsv(TwoDocumentsSummary()), csv);

  test_support::TempDir dir;
  EXPECT_EQ(SaveRejectedDocumentsCsv(dir / "rejected.csv", TwoDocumentsSummary()), "");
  EXPECT_EQ(test_support::FileText(dir / "rejected.csv"), csv);
  EXPECT_NE(SaveRejectedDocumentsCsv(dir / "no/such/folder/x.csv", TwoDocumentsSummary()), "");
}

// Texts from the exchange files that a spreadsheet would compute are
// written as text; numbers stay numbers.
TEST(RejectedDocumentsTest, FormulaCellsAreWrittenAsText) {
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
    RunSummary summary = TwoDocumentsSummary();
    summary.documents[1].error = c.text;
    const std::string csv = RejectedDocumentsCsv(summary);
    const std::string expected = std::string(",\"7702000002, 40702810900000000001\",") + c.cell + ",905,";
    EXPECT_NE(csv.find(expected), std::string::npos) << csv;
  }
}

}  // namespace
}  // namespace paytrans
