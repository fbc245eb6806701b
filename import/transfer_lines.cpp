#include "import/transfer_lines.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/creation_time.h"
#include "import/document_cells.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

LineTransferValues ReadLine(const DocumentCells& cells, const DetailColumns& c) {
  LineTransferValues line;
  line.id = cells.Get(c.id);
  line.sourceFaci = cells.Get(c.sourceFaci);
  line.sourceKvr = cells.Get(c.sourceKvr);
  line.sourceKes = cells.Get(c.sourceKes);
  line.sourceKvs = cells.Get(c.sourceKvs);
  line.sourceKcs = cells.Get(c.sourceKcs);
  line.sourceKfs = cells.Get(c.sourceKfs);
  line.sourceFac = cells.Get(c.sourceFac);
  line.surcMnstp = cells.Get(c.surcMnstp);
  line.surFinSur = cells.Get(c.surFinSur);
  line.surFinTyp = cells.Get(c.surFinTyp);
  line.direction = cells.Get(c.direction);
  line.summa = cells.Get(c.summa);
  line.note = cells.Get(c.note);
  line.progIndex = cells.Get(c.progIndex);
  line.recordInd = cells.Get(c.recordInd);
  line.promise = cells.Get(c.promise);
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
    RowOrigin origin = LineOrigin(file, detail, row, headerRef, caption);
    LineTransferValues line = ReadLine(DocumentCells(detail, row, origin.docNumber), detail.Columns());
    line.constant7 = context.constant7;
    line.creationTime = clock.Now();
    if (!line.id.IsNull()) appended.push_back(static_cast<std::int64_t>(line.id.ToFloat()));
    writer.AppendRecord("FACIALFINDETAIL", LineLayout(line), std::move(origin));
  }
  return appended;
}

}  // namespace paytrans
