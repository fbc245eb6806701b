/*
 * Decides a row's fate from its ERROR and, for a line, also from the state of the header its
 * RECORDIND names.
 */
#include "exchange/row_fate.h"

#include "exchange/cell_number.h"

namespace paytrans {

RowFate HeaderFate(const CaptionTable& caption, std::size_t row) {
  return caption.ErrorIsEmpty(row) ? RowFate::kTransferred : RowFate::kKeptWithError;
}

RowFate LineFate(HeaderState header, bool errorEmpty) {
  if (header == HeaderState::kMissing) return RowFate::kOrphan;
  // An empty ERROR is not enough: a line whose header is present but not valid stays behind with
  // it.
  return errorEmpty && header == HeaderState::kValid ? RowFate::kTransferred : RowFate::kKeptWithError;
}

RowFate LineFate(CaptionTable& caption, const DetailTable& detail, std::size_t row) {
  const double headerRef = CellFloat(detail, row, detail.Columns().recordInd);
  return LineFate(caption.HeaderStateOf(headerRef), detail.IsEmptyText(row, detail.Columns().error));
}

}  // namespace paytrans
