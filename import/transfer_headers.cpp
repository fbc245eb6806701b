/*
 * Turns a caption row that passes the filter into one FACIALFINCAPTION record. Append decides once
 * whether the row is a cheque, and that flag steers both which cells ReadHeader collects and which
 * layout is written, so the two must agree. The run's constant and the creation time are added
 * afterwards, since they do not come from the table. The record then goes to the writer together
 * with its origin.
 */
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
  const CaptionColumns& columns = caption.Columns();
  HeaderTransferValues header;
  // An empty DOCNUMBER goes into the record as the text of 0, while the origin built in Append
  // keeps the cell's own text.
  header.docNumberText = IntegerText(ReadCell(caption, row, columns.docNumber, IntegerOrZero));
  header.progIndex = cells.Get(columns.progIndex);
  if (cheque) {
    // ReadCell hands its reader the cell value alone, so the lambda carries the regional settings
    // along. PERIOD has no fallback to 0 as DOCNUMBER has.
    const auto regionalInteger = [&regional](const Value& period) { return ReadRegionalInteger(period, regional); };
    header.monthName = MonthName(ReadCell(caption, row, columns.period, regionalInteger));
    header.trustNumberText = IntegerText(ReadCell(caption, row, columns.trustNumbe, IntegerOrZero));
  } else {
    // On a cheque these five keep the initial values of HeaderTransferValues, as the month name
    // and trust number do on any other document.
    header.payDate = cells.Get(columns.payDate);
    header.payType = cells.Get(columns.payType);
    header.payPrior = cells.Get(columns.payPrior);
    header.taxNote = cells.Get(columns.taxNote);
    header.nds = cells.Get(columns.nds);
  }
  header.id = cells.Get(columns.id);
  header.documentD = cells.Get(columns.documentD);
  header.summa = cells.Get(columns.summa);
  header.acCazna = cells.Get(columns.acCazna);
  header.sourceFaci = cells.Get(columns.sourceFaci);
  header.destAccoun = cells.Get(columns.destAccoun);
  header.note = cells.Get(columns.note);
  header.operaType = cells.Get(columns.operaType);
  header.buhPay = cells.Get(columns.buhPay);
  return header;
}

}  // namespace

HeaderTransfer::HeaderTransfer(CaptionTable& caption, TargetWriter& writer, const RunContext& context,
                               const RegionalSettings& regional)
    : caption_(caption),
      writer_(writer),
      context_(context),
      regional_(regional),
      clock_(regional),
      file_(caption.Path().filename().string()) {}

void HeaderTransfer::Append(std::size_t row) {
  // The deletion test comes first, so the fate of a deleted row is never asked for.
  if (caption_.IsDeleted(row) || HeaderFate(caption_, row) != RowFate::kTransferred) return;
  const CaptionColumns& columns = caption_.Columns();
  const std::string docNumber = caption_.Get(row, columns.docNumber).ToText();
  const bool cheque = ReadCell(caption_, row, columns.progIndex, IsChequeHeader);
  HeaderTransferValues header = ReadHeader(caption_, row, cheque, regional_, DocumentCells(caption_, row, docNumber));
  header.budgetLevel = context_.constant7;
  header.creationTime = clock_.Now();
  RowOrigin origin{file_, row, header.id.ToText(), docNumber};
  // A row with an empty ID is still written but leaves no entry here, so the list can be shorter
  // than the number of records.
  if (!header.id.IsNull()) appended_.push_back(static_cast<std::int64_t>(header.id.ToFloat()));
  writer_.AppendRecord("FACIALFINCAPTION", HeaderLayout(header, cheque), std::move(origin));
}

}  // namespace paytrans
