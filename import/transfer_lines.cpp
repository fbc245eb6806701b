#include "import/transfer_lines.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/creation_time.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

LineTransferValues ReadLine(const DbfTable& t, std::size_t row, const DetailColumns& c) {
  LineTransferValues l;
  l.id = t.Get(row, c.id);
  l.sourceFaci = t.Get(row, c.sourceFaci);
  l.sourceKvr = t.Get(row, c.sourceKvr);
  l.sourceKes = t.Get(row, c.sourceKes);
  l.sourceKvs = t.Get(row, c.sourceKvs);
  l.sourceKcs = t.Get(row, c.sourceKcs);
  l.sourceKfs = t.Get(row, c.sourceKfs);
  l.sourceFac = t.Get(row, c.sourceFac);
  l.surcMnstp = t.Get(row, c.surcMnstp);
  l.surFinSur = t.Get(row, c.surFinSur);
  l.surFinTyp = t.Get(row, c.surFinTyp);
  l.direction = t.Get(row, c.direction);
  l.summa = t.Get(row, c.summa);
  l.note = t.Get(row, c.note);
  l.progIndex = t.Get(row, c.progIndex);
  l.recordInd = t.Get(row, c.recordInd);
  l.promise = t.Get(row, c.promise);
  return l;
}

// Where the line came from, with its header's DOCNUMBER.
RowOrigin LineOrigin(const std::string& file, const DbfTable& detail, std::size_t row, const DetailColumns& c,
                     double headerRef, CaptionTable& caption) {
  RowOrigin origin{file, row, detail.Get(row, c.id).ToText(), {}};
  if (const auto header = caption.FindHeader(headerRef))
    origin.docNumber = caption.Table().Get(*header, caption.Columns().docNumber).ToText();
  return origin;
}

}  // namespace

std::vector<std::int64_t> TransferLines(const DbfTable& detail, const DetailColumns& c, CaptionTable& caption,
                                        TargetWriter& writer, const RunContext& context,
                                        const RegionalSettings& regional) {
  CreationClock clock(regional);
  const std::string file = detail.Path().filename().string();
  std::vector<std::int64_t> appended;
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    if (LineFate(caption, detail, c, row) != RowFate::kTransferred) continue;
    const double headerRef = CellFloat(detail, row, c.recordInd);
    LineTransferValues line = ReadLine(detail, row, c);
    line.constant7 = context.constant7;
    line.creationTime = clock.Now();
    if (!line.id.IsNull()) appended.push_back(static_cast<std::int64_t>(line.id.ToFloat()));
    writer.AppendRecord("FACIALFINDETAIL", LineLayout(line), LineOrigin(file, detail, row, c, headerRef, caption));
  }
  return appended;
}

}  // namespace paytrans
