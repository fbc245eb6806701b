/*
 * Puts a run's four counts into one line in the user's language.
 */
#include "app/summary_text.h"

#include "base/message.h"

namespace paytrans {

namespace {

constexpr const char* kSummary =
    PAYTRANS_TEXT("Imported documents: %1 (lines: %2). Rejected documents: %3. Orphan lines removed: %4.");

}  // namespace

std::string SummaryText(const RunSummary& s) {
  // The arguments follow the order of %1 to %4 in kSummary.
  return Message::Of(kSummary, s.importedDocuments, s.importedLines, s.rejectedDocuments, s.orphanLinesRemoved)
      .Localized();
}

}  // namespace paytrans
