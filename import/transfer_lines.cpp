/*
 * Turns a detail row that passes the filter into one FACIALFINDETAIL record. The header is looked
 * up through RECORDIND before the cells are read, because its document number goes both to the
 * cell reader and into the record's origin. ReadLine then collects the cells, Append adds the
 * run's constant and the creation time, and the writer takes the result.
 */
#include "import/transfer_lines.h"

#include "exchange/cell_number.h"
#include "exchange/row_fate.h"
#include "import/creation_time.h"
#include "import/document_cells.h"
#include "target_database/target_layouts.h"

namespace paytrans {

namespace {

// Expects a validated row: SURFINTYP, SURCMNSTP, SOURCEFAC and SURFINSUR are filled by
// ValidateLines, and ID and RECORDIND are renumbered there. The budget level and creation time are
// left for Append to set.
LineTransferValues ReadLine(const DocumentCells& cells, const DetailColumns& columns) {
  LineTransferValues line;
  line.id = cells.Get(columns.id);
  line.sourceFaci = cells.Get(columns.sourceFaci);
  line.sourceKvr = cells.Get(columns.sourceKvr);
  line.sourceKes = cells.Get(columns.sourceKes);
  line.sourceKvs = cells.Get(columns.sourceKvs);
  line.sourceKcs = cells.Get(columns.sourceKcs);
  line.sourceKfs = cells.Get(columns.sourceKfs);
  line.sourceFac = cells.Get(columns.sourceFac);
  line.surcMnstp = cells.Get(columns.surcMnstp);
  line.surFinSur = cells.Get(columns.surFinSur);
  line.surFinTyp = cells.Get(columns.surFinTyp);
  line.direction = cells.Get(columns.direction);
  line.summa = cells.Get(columns.summa);
  line.note = cells.Get(columns.note);
  line.progIndex = cells.Get(columns.progIndex);
  line.recordInd = cells.Get(columns.recordInd);
  line.promise = cells.Get(columns.promise);
  return line;
}

// Where the line came from, with its header's DOCNUMBER.
RowOrigin LineOrigin(const std::string& file, const DetailTable& detail, std::size_t row, double headerRef,
                     CaptionTable& caption) {
  RowOrigin origin{file, row, detail.Get(row, detail.Columns().id).ToText(), {}};
  // When no header is found the document number stays empty, and the origin still names the file,
  // row and line ID.
  if (const auto header = caption.FindHeader(headerRef))
    origin.docNumber = caption.Get(*header, caption.Columns().docNumber).ToText();
  return origin;
}

}  // namespace

LineTransfer::LineTransfer(const DetailTable& detail, CaptionTable& caption, TargetWriter& writer,
                           const RunContext& context, const RegionalSettings& regional)
    : detail_(detail),
      caption_(caption),
      writer_(writer),
      context_(context),
      clock_(regional),
      file_(detail.Path().filename().string()) {}

void LineTransfer::Append(std::size_t row) {
  if (detail_.IsDeleted(row) || LineFate(caption_, detail_, row) != RowFate::kTransferred) return;
  // Validation moves header IDs and RECORDIND by the same offset, so they still match: with an
  // offset of 1000, header 5 and its line's reference 5 both become 1005. A follower line holds
  // its header's target ID instead.
  const double headerRef = CellFloat(detail_, row, detail_.Columns().recordInd);
  RowOrigin origin = LineOrigin(file_, detail_, row, headerRef, caption_);
  LineTransferValues line = ReadLine(DocumentCells(detail_, row, origin.docNumber), detail_.Columns());
  line.budgetLevel = context_.constant7;
  line.creationTime = clock_.Now();
  if (!line.id.IsNull()) appended_.push_back(static_cast<std::int64_t>(line.id.ToFloat()));
  // The origin is given away only here, since its document number was still needed to read the
  // cells.
  writer_.AppendRecord("FACIALFINDETAIL", LineLayout(line), std::move(origin));
}

}  // namespace paytrans
