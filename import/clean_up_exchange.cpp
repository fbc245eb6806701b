#include "import/clean_up_exchange.h"

#include "exchange/cell_number.h"

namespace paytrans {

bool LineIsDeleted(bool errorEmpty, int headerStatus) {
  return (errorEmpty && headerStatus == 1) || headerStatus == -1;
}

void CleanUpExchange(ExchangeTables& exchange) {
  DbfTable& detail = exchange.Detail();
  const DetailColumns& c = exchange.DetailColumn();
  CaptionTable& caption = exchange.Caption();
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    const double headerRef = CellFloat(detail, row, c.recordInd);
    const bool errorEmpty = detail.IsEmptyText(row, c.error);
    if (LineIsDeleted(errorEmpty, caption.HeaderStatus(headerRef))) detail.Delete(row);
  }
  for (std::size_t row = 0; row < caption.Table().RowCount(); ++row) {
    if (!caption.Table().IsDeleted(row) && caption.ErrorIsEmpty(row)) caption.Delete(row);
  }
}

}  // namespace paytrans
