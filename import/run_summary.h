#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/value.h"
#include "exchange/exchange_tables.h"
#include "target_database/target_reader.h"

namespace paytrans {

// One document of a run as the window, the report and the run log show it.
// Texts are as the exchange files hold them ("" for an empty field).
struct DocumentOutcome {
  std::string exchangeId;  // the header's ID in caption.DBF before the run renumbered it
  std::string newId;       // its ID after renumbering: the target ID when it is imported
  std::string docNumber;   // DOCNUMBER
  std::string date;        // DOCUMENTD as DD.MM.YYYY (a day number counted from 30 December 1899)
  std::string amount;      // SUMMA
  // INNPOLUCH and RS, as "INN, account"; once NameRecipients found the
  // organization, "INN (name), account".
  std::string recipient;
  std::string recipientInn;  // INNPOLUCH
  bool imported = false;     // its ERROR was empty once the lines were checked
  std::size_t lines = 0;     // its lines that go with it
  std::string error;         // the ERROR text of a rejected document
  // For a rejection that one of its lines gave it: that line's place in
  // detail.DBF, counted from 1 as dBase programs number records (the ID
  // changes with every run), and the code it failed on with the name of its
  // classifier, as "КЦСР 999" (a facial account as "Л.С. 12").
  std::string failedLine;
  std::string failedCode;
  // For a document rejected as imported before: that import, as "ID <target
  // ID>, DD.MM.YYYY" (the header's ID in the target, the run's date).
  std::string earlierImport;
};

// A line a run leaves without a document in the target: removed as an
// orphan (its RECORDIND names no header), or held back for a later run.
// Values as the line was read, before the run renumbered it.
struct LeftLine {
  std::size_t row = 0;  // its row in detail.DBF, counted from 1
  std::string id;
  std::string recordInd;
  std::string summa;
  std::string note;
  bool heldBack = false;
};

// What a run does with the exchange tables once validation is done: every
// live document in table order and the counts the front ends show.
struct RunSummary {
  std::vector<DocumentOutcome> documents;
  std::size_t importedDocuments = 0;
  std::size_t importedLines = 0;
  std::size_t rejectedDocuments = 0;
  std::size_t orphanLinesRemoved = 0;  // lines whose RECORDIND names no header
  // Lines whose RECORDIND names no header, left as they are for a later run:
  // lines that came after the last run read detail.DBF (their header may be
  // on its way), or that name a header an earlier run imported.
  std::size_t linesHeldBack = 0;
  // Rows an earlier run imported and marked deleted, brought back by another
  // program, marked deleted again.
  std::size_t recalledRowsDeleted = 0;
  // The orphan lines removed and the lines held back, in row order.
  std::vector<LeftLine> leftLines;
};

// Puts the name of each rejected document's recipient, the organization of
// the target with its INN (see OrganizationNames), beside the INN in
// `recipient`. Imported documents are left as they are.
void NameRecipients(TargetReader& target, RunSummary& summary);

// The live headers' IDs in table order, to be taken before validation
// renumbers them.
std::vector<Value> HeaderIds(const CaptionTable& caption);

// The summary of validated exchange tables: `exchangeIds` are HeaderIds
// taken before validation. A document is imported when its ERROR is empty;
// its lines are the live lines without an error whose RECORDIND names it.
// A line whose header is gone from caption.DBF but counts as valid (see
// CaptionTable::AddImportedHeader) is an imported line, not an orphan.
// Reads the tables only.
RunSummary SummarizeRun(ExchangeTables& validated, const std::vector<Value>& exchangeIds);

// Adds the lines in `rows` of detail.DBF to the summary's leftLines as held
// back, with their values as read.
void AddHeldBackLines(const ExchangeTables& exchange, const std::vector<std::size_t>& rows, RunSummary& summary);

// The error of `document` as the window and the report show it: its ERROR
// text, and for a document rejected as imported before that import after
// it, as "Документ уже загружен (ID 901, 14.12.2026)".
std::string ShownError(const DocumentOutcome& document);

// A day number counted from 30 December 1899 as DD.MM.YYYY; the value as
// text when it is not a number of such a day (years 1 to 9999).
std::string DayText(const Value& days);

}  // namespace paytrans
