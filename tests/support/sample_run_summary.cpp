#include "tests/support/sample_run_summary.h"

namespace paytrans::test_support {

namespace {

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

}  // namespace

RunSummary TwoDocumentsSummary() {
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

}  // namespace paytrans::test_support
