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
const char* FailedClassifier(const DetailTable& detail, std::size_t row, const DetailColumns& c,
                             ReferenceChecks& checks) {
  const std::int64_t kvr = CellInteger(detail, row, c.sourceKvr);
  const std::int64_t kesr = CellInteger(detail, row, c.sourceKes);
  const std::int64_t kvsr = CellInteger(detail, row, c.sourceKvs);
  const std::int64_t kcsr = CellInteger(detail, row, c.sourceKcs);
  const std::int64_t kfsr = CellInteger(detail, row, c.sourceKfs);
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
void RejectLine(DetailTable& detail, std::size_t row, const DetailColumns& c, double headerRef, CaptionTable& caption,
                const std::string& rejection) {
  WriteErrorText(detail, row, c.error, rejection);
  caption.MarkHeaderError(rejection, headerRef);
}

void CheckLine(DetailTable& detail, std::size_t row, const DetailColumns& c, double headerRef, double facialId,
               CaptionTable& caption, ReferenceChecks& checks) {
  const std::string unsendable = UnsendableTextError(detail, row, {c.note});
  if (!unsendable.empty()) return RejectLine(detail, row, c, headerRef, caption, unsendable);
  const auto account = checks.FindFacialAccount(facialId);
  if (!account) return RejectLine(detail, row, c, headerRef, caption, kBadFacialAccount);
  if (const char* rejection = FailedClassifier(detail, row, c, checks))
    return RejectLine(detail, row, c, headerRef, caption, rejection);
  detail.Set(row, c.surFinTyp, Value(std::int64_t{account->finType}));
  detail.Set(row, c.surcMnstp, Value(std::int64_t{account->steward}));
  detail.Set(row, c.sourceFac, Value(std::int64_t{0}));
  detail.Set(row, c.surFinSur, Value(std::int64_t{0}));
}

}  // namespace

void ValidateLines(DetailTable& detail, CaptionTable& caption, ReferenceChecks& checks, const RunContext& context,
                   const std::map<std::size_t, std::int64_t>& followers) {
  const DetailColumns& c = detail.Columns();
  const std::string file = detail.Path().filename().string();
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    const auto shift = [&](std::size_t column, std::uint32_t offset) {
      detail.Set(row, column, ReadCell(detail, row, column, [&](const Value& value) {
                   return ShiftedLineValue(value, offset, {file, detail.ColumnName(column), row});
                 }));
    };
    shift(c.id, context.lineIdOffset);
    if (const auto follower = followers.find(row); follower != followers.end())
      detail.Set(row, c.recordInd, Value(follower->second));
    else
      shift(c.recordInd, context.headerIdOffset);
    const double headerRef = CellFloat(detail, row, c.recordInd);
    // Read before the ERROR test: an empty SOURCEFACI ends the run even on a
    // line rejected before.
    const double facialId = CellFloat(detail, row, c.sourceFaci);
    if (!detail.IsEmptyText(row, c.error)) continue;
    CheckLine(detail, row, c, headerRef, facialId, caption, checks);
  }
}

}  // namespace paytrans
