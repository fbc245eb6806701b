/*
 * Finds documents that an earlier run already imported, by comparing content digests with the
 * target's history. CheckDocumentsSentAgain digests the candidate headers, loads the history for
 * their months and marks the duplicates in ERROR. Its result is kept through the run:
 * NameEarlierImports uses the duplicates for the summary, and RecordImportedDocuments adds the
 * transferred headers to the history. Headers are identified by caption row throughout, so rows
 * must keep their places between these steps.
 */
#include "import/duplicate_documents.h"

#include <unordered_map>

#include "base/failure.h"
#include "exchange/document_digest.h"
#include "exchange/row_fate.h"
#include "import/error_texts.h"

namespace paytrans {

namespace {

bool CarriesAlreadyImported(const CaptionTable& caption, std::size_t row) {
  const Value error = caption.Get(row, caption.Columns().error);
  return error.IsText() && error.Text() == kAlreadyImported;
}

// The live headers that `wanted` takes, of `oldestMonth` or later, digested.
template <typename Wanted>
std::vector<DigestedHeader> Digested(const ExchangeTables& exchange, int oldestMonth, const Wanted& wanted) {
  const CaptionTable& caption = exchange.Caption();
  const DetailTable& detail = exchange.Detail();
  // Lines are grouped by RECORDIND once, so each header finds its own by lookup rather than by a
  // scan of the whole detail table.
  std::unordered_map<double, std::vector<std::size_t>> linesOf;
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    try {
      const Value header = detail.Get(row, detail.Columns().recordInd);
      if (!header.IsNull() && !header.IsText()) linesOf[header.ToFloat()].push_back(row);
    } catch (const Failure&) {
      // A RECORDIND that does not read names no document; validation says so.
    }
  }
  std::vector<DigestedHeader> headers;
  // A named empty list lets the choice below yield a reference instead of copying the lines.
  static const std::vector<std::size_t> kNoLines;
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (caption.IsDeleted(row)) continue;
    try {
      if (!wanted(caption, row)) continue;
      const std::optional<int> month = DocumentMonth(caption.Get(row, caption.Columns().documentD));
      if (!month || *month < oldestMonth) continue;
      const Value id = caption.Get(row, caption.Columns().id);
      // An empty or text ID can own no lines; such a header is digested without them.
      const auto lines = id.IsNull() || id.IsText() ? linesOf.end() : linesOf.find(id.ToFloat());
      headers.push_back(
          {row, DigestOf(ContentOf(caption, row, detail, lines == linesOf.end() ? kNoLines : lines->second)), *month});
    } catch (const Failure&) {
      // A cell that does not read ends the run in validation, or in the
      // transfer, with a message that names it.
    }
  }
  return headers;
}

}  // namespace

std::vector<DigestedHeader> DigestHeaders(const ExchangeTables& exchange, int oldestMonth) {
  return Digested(exchange, oldestMonth, [](const CaptionTable& caption, std::size_t row) {
    // A header with any other ERROR text is left out, so RejectDuplicates never sees it.
    return caption.ErrorIsEmpty(row) || CarriesAlreadyImported(caption, row);
  });
}

std::vector<DigestedHeader> HeadersRejectedAsImported(const ExchangeTables& exchange) {
  // Oldest month 0 switches off the age limit.
  return Digested(exchange, 0, CarriesAlreadyImported);
}

std::set<int> MonthsOf(const std::vector<DigestedHeader>& headers) {
  std::set<int> months;
  for (const DigestedHeader& header : headers) months.insert(header.month);
  return months;
}

// Expects headers from DigestHeaders, whose ERROR is empty or holds the duplicate text: any other
// text would be erased here for a header that is no duplicate.
Duplicates RejectDuplicates(CaptionTable& caption, const std::vector<DigestedHeader>& headers,
                            const ImportedDocuments& history) {
  Duplicates duplicates;
  const std::size_t error = caption.Columns().error;
  for (const DigestedHeader& header : headers) {
    std::optional<EarlierImport> earlier;
    // A document allowed again skips the search and counts as new, so a mark left from an earlier
    // run is cleared below.
    if (!history.AllowedAgain(header.digest, header.month))
      for (const EarlierImport& import : history.ImportsOf(header.digest, header.month))
        if (history.StillInTarget(import.targetId)) {
          // The first import still in the target wins; those no longer there are passed over.
          earlier = import;
          break;
        }
    if (earlier) {
      duplicates.emplace(header.row, *earlier);
      if (caption.ErrorIsEmpty(header.row)) caption.Set(header.row, error, Value(kAlreadyImported));
    } else if (!caption.ErrorIsEmpty(header.row)) {
      caption.Set(header.row, error, Value::Null());
    }
  }
  return duplicates;
}

void NameEarlierImports(const CaptionTable& caption, const Duplicates& duplicates, RunSummary& summary) {
  if (duplicates.empty()) return;
  // Counts live headers only, to stay in step with the summary's documents: if row 0 is deleted,
  // row 1 is document 0.
  std::size_t index = 0;
  for (std::size_t row = 0; row < caption.RowCount() && index < summary.documents.size(); ++row) {
    if (caption.IsDeleted(row)) continue;
    const auto found = duplicates.find(row);
    if (found != duplicates.end())
      summary.documents[index].earlierImport =
          "ID " + std::to_string(found->second.targetId) + ", " + DayText(Value(found->second.runMoment));
    ++index;
  }
}

SentAgainCheck CheckDocumentsSentAgain(ExchangeTables& exchange, TargetReader& target, int historyYears) {
  SentAgainCheck check;
  // Without a history the result has no headers, so RecordImportedDocuments later writes nothing.
  if (!TargetDocumentHistory::IsKept(target)) return check;
  check.kept = true;
  check.runMoment = ServerMoment(target);
  const int oldest = OldestKeptMonth(DocumentMonth(Value(check.runMoment)).value_or(0), historyYears);
  check.headers = DigestHeaders(exchange, oldest);
  if (check.headers.empty()) return check;
  // Must be read after digesting, since the headers found decide which months are loaded.
  const TargetDocumentHistory history(target, MonthsOf(check.headers));
  check.duplicates = RejectDuplicates(exchange.Caption(), check.headers, history);
  return check;
}

// Call after renumbering and the line checks: the ID is read from the caption now, while the
// digest and month are those taken before validation. The history rows share the writer's
// transaction, so they are committed or undone together with the documents.
void RecordImportedDocuments(const SentAgainCheck& check, const CaptionTable& caption, TargetWriter& writer) {
  for (const DigestedHeader& header : check.headers)
    if (HeaderFate(caption, header.row) == RowFate::kTransferred)
      RecordImport(writer, header.month, header.digest, caption.Get(header.row, caption.Columns().id).ToInteger(),
                   check.runMoment);
}

}  // namespace paytrans
