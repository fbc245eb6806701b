#include "import/validate_headers.h"

#include "import/error_texts.h"
#include "import/id_offsets.h"

namespace paytrans {

namespace {

// The checks and fills of one header not rejected before; returns the
// rejection text, or nullptr when the header passes.
const char* CheckHeader(CaptionTable& caption, std::size_t row, ReferenceChecks& checks, RunContext& context) {
  DbfTable& table = caption.Table();
  const CaptionColumns& c = caption.Columns();
  if (!checks.FindFacialAccount(context.currentFacialId, context.accountFinType, context.accountSteward))
    return kBadFacialAccount;
  if (!checks.FindOrgAccount(table.Get(row, c.innKazna).ToText(), table.Get(row, c.sourceAcc).ToText(),
                             context.treasuryAccount))
    return kBadTreasuryAccount;
  table.Set(row, c.acCazna, Value(std::int64_t{context.treasuryAccount}));

  const Value progIndex = table.Get(row, c.progIndex);
  const bool cheque = !progIndex.IsNull() && progIndex.ToInteger() == kChequeProgIndex;
  std::uint32_t destination = context.chequeDestAccount;
  std::uint8_t operationType = context.opTypeCheque;
  if (!cheque) {
    if (!checks.FindOrgAccount(table.Get(row, c.innPoluch).ToText(), table.Get(row, c.rs).ToText(),
                               context.recipientAccount))
      return kUnknownRecipient;
    destination = context.recipientAccount;
    operationType = context.opTypePaymentOrder;
  }
  table.Set(row, c.destAccoun, Value(std::int64_t{destination}));
  table.Set(row, c.payType, Value(std::int64_t{context.payTypeElectronic}));
  table.Set(row, c.operaType, Value(std::int64_t{operationType}));
  table.Set(row, c.buhPay, Value(std::int64_t{context.buhPaymentCurrent}));
  return nullptr;
}

}  // namespace

void ValidateHeaders(CaptionTable& caption, ReferenceChecks& checks, RunContext& context) {
  DbfTable& table = caption.Table();
  const CaptionColumns& c = caption.Columns();
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    if (table.IsDeleted(row)) continue;
    context.lastHeaderId = RenumberedHeaderId(table.Get(row, c.id), context.headerIdOffset);
    caption.SetId(row, Value(std::int64_t{context.lastHeaderId}));
    context.currentFacialId = table.Get(row, c.sourceFaci).ToFloat();
    if (!caption.ErrorIsEmpty(row)) continue;
    if (const char* rejection = CheckHeader(caption, row, checks, context))
      table.Set(row, c.error, Value(rejection));
  }
  context.lineIdOffset = RaisedOffset(context.lineIdOffset, context.lastHeaderId);
}

}  // namespace paytrans
