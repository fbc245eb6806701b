/*
 * Writes a run's outcome as translated text: one line of counts, and one line for each rejected
 * document.
 */
#include "presentation/summary_text.h"

#include "base/message.h"

namespace paytrans {

namespace {

// The placeholders are filled in the order SummaryText passes the counts, so the two have to
// change together.
constexpr const char* kSummary =
    PAYTRANS_TEXT("Imported documents: %1 (lines: %2). Rejected documents: %3. Orphan lines removed: %4.");

constexpr const char* kRejected = PAYTRANS_TEXT("Rejected: document %1 of %2, amount %3: %4");

}  // namespace

std::string RejectedDocumentsText(const RunSummary& summary, const NumberConvention& numbers) {
  std::string text;
  for (const DocumentOutcome& d : summary.documents)
    if (!d.imported)
      text += Message::Of(kRejected, d.docNumber, DateText(d.date, numbers),
                          AmountText(d.amount, numbers, DigitGrouping::kGrouped), ShownError(d))
                  .Localized() +
              "\n";
  return text;
}

std::string SummaryText(const RunSummary& s) {
  return Message::Of(kSummary, s.importedDocuments, s.importedLines, s.rejectedDocuments, s.orphanLinesRemoved)
      .Localized();
}

}  // namespace paytrans
