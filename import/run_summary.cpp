#include "import/run_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "base/failure.h"
#include "exchange/row_fate.h"
#include "import/error_texts.h"
#include "target_database/organization_names.h"

namespace paytrans {

namespace {

constexpr const char* kUnreadable = "(unreadable)";

// The line field whose check writes each line rejection text, and the
// name of the classifier (or the facial account) that field holds a code of,
// as the rejection text names it.
struct LineCheck {
  const char* text;
  const char* classifier;
  std::size_t DetailColumns::*column;
};
constexpr std::array<LineCheck, 6> kLineChecks = {{
    {kBadFacialAccount, "Л.С.", &DetailColumns::sourceFaci},
    {kBadKvr, "КВР", &DetailColumns::sourceKvr},
    {kBadKesr, "КЭСР", &DetailColumns::sourceKes},
    {kBadKvsr, "КВСР", &DetailColumns::sourceKvs},
    {kBadKcsr, "КЦСР", &DetailColumns::sourceKcs},
    {kBadKfsr, "КФСР", &DetailColumns::sourceKfs},
}};

const LineCheck* CheckOfLineText(const std::string& text) {
  for (const LineCheck& check : kLineChecks)
    if (text == check.text) return &check;
  return nullptr;
}

// A field as the summary shows it. The summary covers rejected documents too,
// whose fields the run never uses and so never refuses: a number that cannot
// be read (asterisks) is shown as such instead of ending the run.
std::string TextOf(const ExchangeTable& table, std::size_t row, std::size_t column) {
  try {
    return table.Get(row, column).ToText();
  } catch (const Failure&) {
    return kUnreadable;
  }
}

// The summary's documents, one a live header, found by the ID a line names:
// the first live header with that ID, as CaptionTable finds it.
class DocumentsOfHeaders {
 public:
  explicit DocumentsOfHeaders(CaptionTable& caption) : caption_(caption), documentOfRow_(caption.RowCount()) {}

  // The header at `row` is the summary's document `document`.
  void Add(std::size_t row, std::size_t document) { documentOfRow_[row] = document; }

  // The document of the header `ref` names; none for an empty or text ref or
  // an ID no live header has.
  std::optional<std::size_t> Find(const Value& ref) const {
    if (ref.IsNull() || ref.IsText()) return std::nullopt;
    const std::optional<std::size_t> row = caption_.FindHeader(ref.ToFloat());
    if (!row) return std::nullopt;
    return documentOfRow_[*row];
  }

 private:
  CaptionTable& caption_;
  std::vector<std::size_t> documentOfRow_;
};

// The first live line, in table order, that carries its header's own
// rejection text: the line whose check rejected the document.
void NameFailedLines(const DetailTable& detail, const DocumentsOfHeaders& documents, RunSummary& summary) {
  const DetailColumns& columns = detail.Columns();
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row) || detail.IsEmptyText(row, columns.error)) continue;
    const std::optional<std::size_t> document = documents.Find(detail.Get(row, columns.recordInd));
    if (!document) continue;
    DocumentOutcome& outcome = summary.documents[*document];
    if (outcome.imported || !outcome.failedLine.empty()) continue;
    const std::string text = TextOf(detail, row, columns.error);
    const LineCheck* check = CheckOfLineText(text);
    if (check == nullptr || text != outcome.error) continue;
    outcome.failedLine = std::to_string(row + 1);
    outcome.failedCode = std::string(check->classifier) + " " + TextOf(detail, row, columns.*check->column);
  }
}

// Adds `rows` of detail.DBF to the summary's left lines, with the values
// the run read.
void AddLeftLines(const ExchangeTables& exchange, const std::vector<std::size_t>& rows, bool heldBack,
                  RunSummary& summary) {
  if (rows.empty()) return;
  const DetailTable asRead = exchange.DetailRowsAsRead(rows);
  const DetailColumns& columns = asRead.Columns();
  for (std::size_t i = 0; i < rows.size(); ++i)
    summary.leftLines.push_back({rows[i] + 1, TextOf(asRead, i, columns.id), TextOf(asRead, i, columns.recordInd),
                                 TextOf(asRead, i, columns.summa), TextOf(asRead, i, columns.note), heldBack});
}

}  // namespace

std::vector<Value> HeaderIds(const CaptionTable& caption) {
  std::vector<Value> ids;
  for (std::size_t row = 0; row < caption.RowCount(); ++row)
    if (!caption.IsDeleted(row)) ids.push_back(caption.Get(row, caption.Columns().id));
  return ids;
}

RunSummary SummarizeRun(ExchangeTables& validated, const std::vector<Value>& exchangeIds) {
  CaptionTable& caption = validated.Caption();
  const CaptionColumns& headerColumns = caption.Columns();
  RunSummary summary;
  DocumentsOfHeaders documents(caption);
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (caption.IsDeleted(row)) continue;
    DocumentOutcome outcome;
    const std::size_t index = summary.documents.size();
    if (index < exchangeIds.size()) outcome.exchangeId = exchangeIds[index].ToText();
    const Value id = caption.Get(row, headerColumns.id);
    outcome.newId = id.ToText();
    outcome.docNumber = TextOf(caption, row, headerColumns.docNumber);
    try {
      outcome.date = DayText(caption.Get(row, headerColumns.documentD));
    } catch (const Failure&) {
      outcome.date = kUnreadable;
    }
    outcome.amount = TextOf(caption, row, headerColumns.summa);
    outcome.recipientInn = TextOf(caption, row, headerColumns.innPoluch);
    outcome.recipient = outcome.recipientInn + ", " + TextOf(caption, row, headerColumns.rs);
    outcome.imported = HeaderFate(caption, row) == RowFate::kTransferred;
    if (!outcome.imported) outcome.error = TextOf(caption, row, headerColumns.error);
    ++(outcome.imported ? summary.importedDocuments : summary.rejectedDocuments);
    documents.Add(row, index);
    summary.documents.push_back(std::move(outcome));
  }

  const DetailTable& detail = validated.Detail();
  const DetailColumns& lineColumns = detail.Columns();
  std::vector<std::size_t> orphanRows;
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    const Value ref = detail.Get(row, lineColumns.recordInd);
    const std::optional<std::size_t> document = documents.Find(ref);
    if (!document) {
      const RowFate fate = ref.IsNull() || ref.IsText() ? RowFate::kOrphan
                                                        : LineFate(caption.HeaderStateOf(ref.ToFloat()),
                                                                   detail.IsEmptyText(row, lineColumns.error));
      if (fate != RowFate::kOrphan) {
        // A late line that follows a header imported before.
        if (fate == RowFate::kTransferred) ++summary.importedLines;
        continue;
      }
      ++summary.orphanLinesRemoved;
      orphanRows.push_back(row);
      continue;
    }
    DocumentOutcome& outcome = summary.documents[*document];
    const HeaderState header = outcome.imported ? HeaderState::kValid : HeaderState::kRejected;
    if (LineFate(header, detail.IsEmptyText(row, lineColumns.error)) == RowFate::kTransferred) {
      ++outcome.lines;
      ++summary.importedLines;
    }
  }
  NameFailedLines(detail, documents, summary);
  AddLeftLines(validated, orphanRows, false, summary);
  return summary;
}

void NameRecipients(TargetReader& target, RunSummary& summary) {
  std::vector<std::string> inns;
  for (const DocumentOutcome& document : summary.documents)
    if (!document.imported) inns.push_back(document.recipientInn);
  std::map<std::string, std::string> names;
  try {
    names = OrganizationNames(target, inns);
  } catch (const Failure&) {
    // A NAME column the program cannot read (a blob, say) only costs the
    // names: the documents are shown by INN.
    return;
  }
  for (DocumentOutcome& document : summary.documents) {
    if (document.imported) continue;
    const auto name = names.find(document.recipientInn);
    if (name != names.end()) document.recipient.insert(document.recipientInn.size(), " (" + name->second + ")");
  }
}

void AddHeldBackLines(const ExchangeTables& exchange, const std::vector<std::size_t>& rows, RunSummary& summary) {
  AddLeftLines(exchange, rows, true, summary);
  std::sort(summary.leftLines.begin(), summary.leftLines.end(),
            [](const LeftLine& a, const LeftLine& b) { return a.row < b.row; });
}

std::string ShownError(const DocumentOutcome& document) {
  return document.earlierImport.empty() ? document.error : document.error + " (" + document.earlierImport + ")";
}

std::string DayText(const Value& days) {
  if (days.IsNull() || days.IsText()) return days.ToText();
  const double value = days.ToFloat();
  // Days from 1 January 0001 to 30 December 1899 and to 31 December 9999.
  constexpr double kFirstDay = -693593, kLastDay = 2958465;
  if (!std::isfinite(value) || value < kFirstDay || value > kLastDay) return days.ToText();
  // Civil date from a day count (Howard Hinnant's algorithm), counted from
  // 1 March 0000; 30 December 1899 is day 693899 of that count.
  const long z = static_cast<long>(std::floor(value)) + 693899;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yoe + era * 400 + (month <= 2);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", static_cast<int>(day), static_cast<int>(month),
                static_cast<int>(year));
  return text;
}

}  // namespace paytrans
