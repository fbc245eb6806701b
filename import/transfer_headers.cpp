#include "import/transfer_headers.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/cheque_header.h"
#include "import/creation_time.h"
#include "import/document_cells.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

// An empty number field reads as 0 where the layout wants its text.
std::int64_t IntegerOrZero(const Value& value) { return value.IsNull() ? 0 : value.ToInteger(); }

// The values the header's FACIALFINCAPTION row is built from; a cheque
// (`cheque`) takes its month name and trust number, any other document its
// payment fields.
HeaderTransferValues ReadHeader(const CaptionTable& caption, std::size_t row, bool cheque,
                                const RegionalSettings& regional, const DocumentCells& cells) {
  const CaptionColumns& c = caption.Columns();
  HeaderTransferValues header;
  header.docNumberText = IntegerText(ReadCell(caption, row, c.docNumber, IntegerOrZero));
  header.progIndex = cells.Get(c.progIndex);
  if (cheque) {
    const auto regionalInteger = [&regional](const Value& period) { return ReadRegionalInteger(period, regional); };
    header.monthName = MonthName(ReadCell(caption, row, c.period, regionalInteger));
    header.trustNumberText = IntegerText(ReadCell(caption, row, c.trustNumbe, IntegerOrZero));
  } else {
    header.payDate = cells.Get(c.payDate);
    header.payType = cells.Get(c.payType);
    header.payPrior = cells.Get(c.payPrior);
    header.taxNote = cells.Get(c.taxNote);
    header.nds = cells.Get(c.nds);
  }
  header.id = cells.Get(c.id);
  header.documentD = cells.Get(c.documentD);
  header.summa = cells.Get(c.summa);
  header.acCazna = cells.Get(c.acCazna);
  header.sourceFaci = cells.Get(c.sourceFaci);
  header.destAccoun = cells.Get(c.destAccoun);
  header.note = cells.Get(c.note);
  header.operaType = cells.Get(c.operaType);
  header.buhPay = cells.Get(c.buhPay);
  return header;
}

}  // namespace

std::vector<std::int64_t> TransferHeaders(CaptionTable& caption, TargetWriter& writer, const RunContext& context,
                                          const RegionalSettings& regional) {
  const CaptionColumns& c = caption.Columns();
  CreationClock clock(regional);
  const std::string file = caption.Path().filename().string();
  std::vector<std::int64_t> appended;
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (caption.IsDeleted(row) || HeaderFate(caption, row) != RowFate::kTransferred) continue;
    const std::string docNumber = caption.Get(row, c.docNumber).ToText();
    const bool cheque = ReadCell(caption, row, c.progIndex, IsChequeHeader);
    HeaderTransferValues header = ReadHeader(caption, row, cheque, regional, DocumentCells(caption, row, docNumber));
    header.constant7 = context.constant7;
    header.creationTime = clock.Now();
    RowOrigin origin{file, row, header.id.ToText(), docNumber};
    if (!header.id.IsNull()) appended.push_back(static_cast<std::int64_t>(header.id.ToFloat()));
    writer.AppendRecord("FACIALFINCAPTION", HeaderLayout(header, cheque), std::move(origin));
  }
  return appended;
}

}  // namespace paytrans
