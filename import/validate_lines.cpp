#include "import/validate_lines.h"

#include <string>

#include "exchange/cell_number.h"
#include "exchange/error_field.h"
#include "import/error_texts.h"
#include "import/id_offsets.h"
#include "import/unsendable_text.h"

namespace paytrans {

namespace {

// The first classifier check the line fails, or nullptr when all pass. All
// five codes are read before any check, so an empty one fails the run even
// when an earlier check would have rejected the line.
const char* FailedClassifier(const DetailTable& detail, std::size_t row, const DetailColumns& columns,
                             ReferenceChecks& checks) {
  const std::int64_t kvr = CellInteger(detail, row, columns.sourceKvr);
  const std::int64_t kesr = CellInteger(detail, row, columns.sourceKes);
  const std::int64_t kvsr = CellInteger(detail, row, columns.sourceKvs);
  const std::int64_t kcsr = CellInteger(detail, row, columns.sourceKcs);
  const std::int64_t kfsr = CellInteger(detail, row, columns.sourceKfs);
  if (!checks.KvrExists(static_cast<std::uint16_t>(kvr))) return kBadKvr;
  if (!checks.KesrExists(static_cast<std::uint16_t>(kesr))) return kBadKesr;
  if (!checks.KvsrExists(static_cast<std::uint16_t>(kvsr))) return kBadKvsr;
  if (!checks.KcsrExists(static_cast<std::int32_t>(kcsr))) return kBadKcsr;
  if (!checks.KfsrExists(static_cast<std::uint16_t>(kfsr))) return kBadKfsr;
  return nullptr;
}

// A rejected line rejects its header too, so that the document stays whole
// in the exchange tables until it is corrected: imported without the line,
// the line would be deleted as an orphan by the next run.
void RejectLine(DetailTable& detail, std::size_t row, const DetailColumns& columns, double headerRef,
                CaptionTable& caption, const std::string& rejection) {
  WriteErrorText(detail, row, columns.error, rejection);
  caption.MarkHeaderError(rejection, headerRef);
}

void CheckLine(DetailTable& detail, std::size_t row, const DetailColumns& columns, double headerRef, double facialId,
               CaptionTable& caption, ReferenceChecks& checks) {
  const std::string unsendable = UnsendableTextError(detail, row, {columns.note});
  if (!unsendable.empty()) return RejectLine(detail, row, columns, headerRef, caption, unsendable);
  const auto account = checks.FindFacialAccount(facialId);
  if (!account) return RejectLine(detail, row, columns, headerRef, caption, kBadFacialAccount);
  if (const char* rejection = FailedClassifier(detail, row, columns, checks))
    return RejectLine(detail, row, columns, headerRef, caption, rejection);
  detail.Set(row, columns.surFinTyp, Value(std::int64_t{account->finType}));
  detail.Set(row, columns.surcMnstp, Value(std::int64_t{account->steward}));
  detail.Set(row, columns.sourceFac, Value(std::int64_t{0}));
  detail.Set(row, columns.surFinSur, Value(std::int64_t{0}));
}

}  // namespace

void ValidateLines(DetailTable& detail, CaptionTable& caption, ReferenceChecks& checks, const RunContext& context,
                   const std::map<std::size_t, std::int64_t>& followers) {
  ValidateLines(detail, caption, checks, context, followers, 0, detail.RowCount());
}

void ValidateLines(DetailTable& detail, CaptionTable& caption, ReferenceChecks& checks, const RunContext& context,
                   const std::map<std::size_t, std::int64_t>& followers, std::size_t begin, std::size_t end) {
  const DetailColumns& columns = detail.Columns();
  const std::string file = detail.Path().filename().string();
  for (std::size_t row = begin; row < end && row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    const auto shift = [&](std::size_t column, std::uint32_t offset) {
      detail.Set(row, column, ReadCell(detail, row, column, [&](const Value& value) {
                   return ShiftedLineValue(value, offset, {file, detail.ColumnName(column), row});
                 }));
    };
    shift(columns.id, context.lineIdOffset);
    if (const auto follower = followers.find(row); follower != followers.end())
      detail.Set(row, columns.recordInd, Value(follower->second));
    else
      shift(columns.recordInd, context.headerIdOffset);
    const double headerRef = CellFloat(detail, row, columns.recordInd);
    // Read before the ERROR test: an empty SOURCEFACI ends the run even on a
    // line rejected before.
    const double facialId = CellFloat(detail, row, columns.sourceFaci);
    if (!detail.IsEmptyText(row, columns.error)) continue;
    CheckLine(detail, row, columns, headerRef, facialId, caption, checks);
  }
}

}  // namespace paytrans
