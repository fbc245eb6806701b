#include "import/transfer_headers.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/cheque_header.h"
#include "import/creation_time.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

// An empty number field reads as 0 where the layout wants its text.
std::int64_t IntegerOrZero(const Value& value) { return value.IsNull() ? 0 : value.ToInteger(); }

}  // namespace

std::vector<std::int64_t> TransferHeaders(CaptionTable& caption, TargetWriter& writer, const RunContext& context,
                                          const RegionalSettings& regional) {
  const DbfTable& t = caption.Table();
  const CaptionColumns& c = caption.Columns();
  CreationClock clock(regional);
  const std::string file = t.Path().filename().string();
  std::vector<std::int64_t> appended;
  for (std::size_t row = 0; row < t.RowCount(); ++row) {
    if (t.IsDeleted(row) || HeaderFate(caption, row) != RowFate::kTransferred) continue;
    HeaderTransferValues h;
    h.docNumberText = IntegerText(ReadCell(t, row, c.docNumber, IntegerOrZero));
    h.progIndex = t.Get(row, c.progIndex);
    const bool cheque = ReadCell(t, row, c.progIndex, IsChequeHeader);
    if (cheque) {
      const auto regionalInteger = [&regional](const Value& period) { return ReadRegionalInteger(period, regional); };
      h.monthName = MonthName(ReadCell(t, row, c.period, regionalInteger));
      h.trustNumberText = IntegerText(ReadCell(t, row, c.trustNumbe, IntegerOrZero));
    } else {
      h.payDate = t.Get(row, c.payDate);
      h.payType = t.Get(row, c.payType);
      h.payPrior = t.Get(row, c.payPrior);
      h.taxNote = t.Get(row, c.taxNote);
      h.nds = t.Get(row, c.nds);
    }
    h.id = t.Get(row, c.id);
    h.documentD = t.Get(row, c.documentD);
    h.summa = t.Get(row, c.summa);
    h.acCazna = t.Get(row, c.acCazna);
    h.sourceFaci = t.Get(row, c.sourceFaci);
    h.destAccoun = t.Get(row, c.destAccoun);
    h.note = t.Get(row, c.note);
    h.operaType = t.Get(row, c.operaType);
    h.buhPay = t.Get(row, c.buhPay);
    h.constant7 = context.constant7;
    h.creationTime = clock.Now();
    RowOrigin origin{file, row, h.id.ToText(), t.Get(row, c.docNumber).ToText()};
    if (!h.id.IsNull()) appended.push_back(static_cast<std::int64_t>(h.id.ToFloat()));
    writer.AppendRecord("FACIALFINCAPTION", HeaderLayout(h, cheque), std::move(origin));
  }
  return appended;
}

}  // namespace paytrans
