#pragma once

// The check for documents sent again: a live document whose content (see
// DigestOf) the target's history records as imported, into this database
// from any folder, is rejected with "Документ уже загружен" and stays in the
// exchange files, unless the earlier import is no longer in the target or
// an accountant allowed it again. Documents of one run never count as each
// other's duplicates.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/exchange_tables.h"
#include "import/run_summary.h"
#include "target_database/document_history.h"

namespace paytrans {

// A live header the check looked at: its row in caption.DBF, its content
// digest and the month of its date.
struct DigestedHeader {
  std::size_t row = 0;
  std::string digest;
  int month = 0;
};

// The live headers that may go to the target (an empty ERROR, or the
// duplicate's own text from an earlier run, which the check judges again),
// dated in `oldestMonth` or later, with their digests; their lines are the
// live lines whose RECORDIND names the header's ID as read. A header whose
// date or fields do not read is left out: it is neither checked nor
// recorded. Call before validation renumbers the rows.
std::vector<DigestedHeader> DigestHeaders(const ExchangeTables& exchange, int oldestMonth);

// The live headers whose ERROR is "Документ уже загружен", with their
// digests, whatever their date: the documents `paytrans --allow-again` lets
// through.
std::vector<DigestedHeader> HeadersRejectedAsImported(const ExchangeTables& exchange);

// The months of `headers`, the ones the history is read for.
std::set<int> MonthsOf(const std::vector<DigestedHeader>& headers);

// The duplicates found, by row of caption.DBF: the latest earlier import
// still in the target.
using Duplicates = std::map<std::size_t, EarlierImport>;

// Writes "Документ уже загружен" into the ERROR of each of `headers` that
// `history` knows as imported, is still in the target and is not allowed
// again, and empties the ERROR of a header that carried that text from an
// earlier run and is no longer a duplicate, so that it goes on as a new
// document. Returns the duplicates.
Duplicates RejectDuplicates(CaptionTable& caption, const std::vector<DigestedHeader>& headers,
                            const ImportedDocuments& history);

// Names, for each document of `summary` (the live headers of `caption` in
// table order) that `duplicates` holds, its earlier import: "ID <target
// ID>, <the run's date as DD.MM.YYYY>".
void NameEarlierImports(const CaptionTable& caption, const Duplicates& duplicates, RunSummary& summary);

// What the check of a run found, for the run's record of its imports.
struct SentAgainCheck {
  bool kept = false;     // the target keeps a history of imports
  double runMoment = 0;  // the run's moment on the server
  std::vector<DigestedHeader> headers;
  Duplicates duplicates;
};

// The check of a run over the exchange tables as read (after the recalled
// rows are marked deleted, before validation), against the history of
// `historyYears` years that `target` keeps: nothing when the target keeps
// none. Throws Failure with the engine's message.
SentAgainCheck CheckDocumentsSentAgain(ExchangeTables& exchange, TargetReader& target, int historyYears);

// Appends to the writer's transaction the history's row of each header of
// `check` that goes to the target (see HeaderFate), under its ID after
// renumbering.
void RecordImportedDocuments(const SentAgainCheck& check, const CaptionTable& caption, TargetWriter& writer);

}  // namespace paytrans
