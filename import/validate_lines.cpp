#include "import/validate_lines.h"

#include "import/error_texts.h"
#include "import/id_offsets.h"

namespace paytrans {

namespace {

// The first classifier check the line fails, or nullptr when all pass. All
// five codes are read before any check, so an empty one fails the run even
// when an earlier check would have rejected the line.
const char* FailedClassifier(const DbfTable& detail, std::size_t row, const DetailColumns& c,
                             ReferenceChecks& checks) {
  const std::int64_t kvr = detail.Get(row, c.sourceKvr).ToInteger();
  const std::int64_t kesr = detail.Get(row, c.sourceKes).ToInteger();
  const std::int64_t kvsr = detail.Get(row, c.sourceKvs).ToInteger();
  const std::int64_t kcsr = detail.Get(row, c.sourceKcs).ToInteger();
  const std::int64_t kfsr = detail.Get(row, c.sourceKfs).ToInteger();
  if (!checks.KvrExists(static_cast<std::uint16_t>(kvr))) return kBadKvr;
  if (!checks.KesrExists(static_cast<std::uint16_t>(kesr))) return kBadKesr;
  if (!checks.KvsrExists(static_cast<std::uint16_t>(kvsr))) return kBadKvsr;
  if (!checks.KcsrExists(static_cast<std::int32_t>(kcsr))) return kBadKcsr;
  if (!checks.KfsrExists(static_cast<std::uint16_t>(kfsr))) return kBadKfsr;
  return nullptr;
}

void CheckLine(DbfTable& detail, std::size_t row, const DetailColumns& c, double headerRef, double facialId,
               CaptionTable& caption, ReferenceChecks& checks) {
  const auto account = checks.FindFacialAccount(facialId);
  if (!account) {
    detail.Set(row, c.error, Value(kBadFacialAccount));
    return;
  }
  if (const char* rejection = FailedClassifier(detail, row, c, checks)) {
    detail.Set(row, c.error, Value(rejection));
    caption.MarkHeaderError(rejection, headerRef);
    return;
  }
  detail.Set(row, c.surFinTyp, Value(std::int64_t{account->finType}));
  detail.Set(row, c.surcMnstp, Value(std::int64_t{account->steward}));
  detail.Set(row, c.sourceFac, Value(std::int64_t{0}));
  detail.Set(row, c.surFinSur, Value(std::int64_t{0}));
}

}  // namespace

void ValidateLines(DbfTable& detail, const DetailColumns& c, CaptionTable& caption, ReferenceChecks& checks,
                   const RunContext& context) {
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    detail.Set(row, c.id, ShiftedLineValue(detail.Get(row, c.id), context.lineIdOffset));
    detail.Set(row, c.recordInd, ShiftedLineValue(detail.Get(row, c.recordInd), context.headerIdOffset));
    const double headerRef = detail.Get(row, c.recordInd).ToFloat();
    // Read before the ERROR test: an empty SOURCEFACI ends the run even on a
    // line rejected before.
    const double facialId = detail.Get(row, c.sourceFaci).ToFloat();
    if (!detail.IsEmptyText(row, c.error)) continue;
    CheckLine(detail, row, c, headerRef, facialId, caption, checks);
  }
}

}  // namespace paytrans
