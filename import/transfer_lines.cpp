#include "import/transfer_lines.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/creation_time.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

LineTransferValues ReadLine(const DetailTable& detail, std::size_t row) {
  const DetailColumns& c = detail.Columns();
  LineTransferValues line;
  line.id = detail.Get(row, c.id);
  line.sourceFaci = detail.Get(row, c.sourceFaci);
  line.sourceKvr = detail.Get(row, c.sourceKvr);
  line.sourceKes = detail.Get(row, c.sourceKes);
  line.sourceKvs = detail.Get(row, c.sourceKvs);
  line.sourceKcs = detail.Get(row, c.sourceKcs);
  line.sourceKfs = detail.Get(row, c.sourceKfs);
  line.sourceFac = detail.Get(row, c.sourceFac);
  line.surcMnstp = detail.Get(row, c.surcMnstp);
  line.surFinSur = detail.Get(row, c.surFinSur);
  line.surFinTyp = detail.Get(row, c.surFinTyp);
  line.direction = detail.Get(row, c.direction);
  line.summa = detail.Get(row, c.summa);
  line.note = detail.Get(row, c.note);
  line.progIndex = detail.Get(row, c.progIndex);
  line.recordInd = detail.Get(row, c.recordInd);
  line.promise = detail.Get(row, c.promise);
  return line;
}

// Where the line came from, with its header's DOCNUMBER.
RowOrigin LineOrigin(const std::string& file, const DetailTable& detail, std::size_t row, double headerRef,
                     CaptionTable& caption) {
  RowOrigin origin{file, row, detail.Get(row, detail.Columns().id).ToText(), {}};
  if (const auto header = caption.FindHeader(headerRef))
    origin.docNumber = caption.Get(*header, caption.Columns().docNumber).ToText();
  return origin;
}

}  // namespace

std::vector<std::int64_t> TransferLines(const DetailTable& detail, CaptionTable& caption, TargetWriter& writer,
                                        const RunContext& context, const RegionalSettings& regional) {
  CreationClock clock(regional);
  const std::string file = detail.Path().filename().string();
  std::vector<std::int64_t> appended;
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    if (LineFate(caption, detail, row) != RowFate::kTransferred) continue;
    const double headerRef = CellFloat(detail, row, detail.Columns().recordInd);
    LineTransferValues line = ReadLine(detail, row);
    line.constant7 = context.constant7;
    line.creationTime = clock.Now();
    if (!line.id.IsNull()) appended.push_back(static_cast<std::int64_t>(line.id.ToFloat()));
    writer.AppendRecord("FACIALFINDETAIL", LineLayout(line), LineOrigin(file, detail, row, headerRef, caption));
  }
  return appended;
}

}  // namespace paytrans
