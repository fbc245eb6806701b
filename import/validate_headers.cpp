#include "import/validate_headers.h"

#include <string>
#include <vector>

#include "base/failure.h"
#include "exchange/cell_number.h"
#include "exchange/error_field.h"
#include "import/cheque_header.h"
#include "import/error_texts.h"
#include "import/id_offsets.h"
#include "import/unsendable_text.h"

namespace paytrans {

namespace {

// The checks and fills of one header not rejected before; returns the
// rejection text, or empty when the header passes.
std::string CheckHeader(CaptionTable& caption, std::size_t row, double facialId, ReferenceChecks& checks,
                        const RunContext& context) {
  const CaptionColumns& columns = caption.Columns();
  // First: a text the target cannot take would fail the lookups and the transfer, and with them every run.
  std::string unsendable = UnsendableTextError(
      caption, row,
      {columns.sourceAcc, columns.innKazna, columns.innPoluch, columns.rs, columns.note, columns.nds, columns.taxNote});
  if (!unsendable.empty()) return unsendable;
  if (!checks.FindFacialAccount(facialId)) return kBadFacialAccount;
  const auto treasuryAccount =
      checks.FindOrgAccount(caption.Get(row, columns.innKazna).ToText(), caption.Get(row, columns.sourceAcc).ToText());
  if (!treasuryAccount) return kBadTreasuryAccount;
  caption.Set(row, columns.acCazna, Value(std::int64_t{*treasuryAccount}));

  std::uint32_t destination = context.chequeDestAccount;
  std::uint8_t operationType = context.opTypeCheque;
  if (!ReadCell(caption, row, columns.progIndex, IsChequeHeader)) {
    const auto recipientAccount =
        checks.FindOrgAccount(caption.Get(row, columns.innPoluch).ToText(), caption.Get(row, columns.rs).ToText());
    if (!recipientAccount) return kUnknownRecipient;
    destination = *recipientAccount;
    operationType = context.opTypePaymentOrder;
  }
  caption.Set(row, columns.destAccoun, Value(std::int64_t{destination}));
  caption.Set(row, columns.payType, Value(std::int64_t{context.payTypeElectronic}));
  caption.Set(row, columns.operaType, Value(std::int64_t{operationType}));
  caption.Set(row, columns.buhPay, Value(std::int64_t{context.buhPaymentCurrent}));
  return {};
}

// The INNs the headers still to be checked may be asked about: the
// treasury's and the recipient's. A value that cannot be read is left out; a
// question about it is still answered, only slower.
std::vector<std::string> InnsToAskAbout(const CaptionTable& caption) {
  const CaptionColumns& columns = caption.Columns();
  std::vector<std::string> inns;
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (caption.IsDeleted(row) || !caption.ErrorIsEmpty(row)) continue;
    for (std::size_t column : {columns.innKazna, columns.innPoluch}) {
      try {
        inns.push_back(caption.Get(row, column).ToText());
      } catch (const Failure&) {
      }
    }
  }
  return inns;
}

}  // namespace

std::uint32_t ValidateHeaders(CaptionTable& caption, ReferenceChecks& checks, const RunContext& context) {
  const CaptionColumns& columns = caption.Columns();
  checks.ExpectInns(InnsToAskAbout(caption));
  std::uint32_t lastHeaderId = 0;
  const std::string file = caption.Path().filename().string();
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (caption.IsDeleted(row)) continue;
    lastHeaderId = ReadCell(caption, row, columns.id, [&](const Value& id) {
      return RenumberedHeaderId(id, context.headerIdOffset, {file, caption.ColumnName(columns.id), row});
    });
    caption.SetId(row, Value(std::int64_t{lastHeaderId}));
    // Read before the ERROR test: an empty SOURCEFACI ends the run even on a
    // header rejected before.
    const double facialId = CellFloat(caption, row, columns.sourceFaci);
    if (!caption.ErrorIsEmpty(row)) continue;
    const std::string rejection = CheckHeader(caption, row, facialId, checks, context);
    if (!rejection.empty()) WriteErrorText(caption, row, columns.error, rejection);
  }
  return lastHeaderId;
}

}  // namespace paytrans
