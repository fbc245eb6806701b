#include "app/summary_text.h"

namespace paytrans {

std::string SummaryText(const RunSummary& s) {
  return "Imported documents: " + std::to_string(s.importedDocuments) + " (lines: " + std::to_string(s.importedLines) +
         "). Rejected documents: " + std::to_string(s.rejectedDocuments) +
         ". Orphan lines removed: " + std::to_string(s.orphanLinesRemoved) + ".";
}

}  // namespace paytrans
