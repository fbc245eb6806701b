/*
 * Walks the lines, then the headers, skips rows already deleted and deletes others by their fate.
 */
#include "import/clean_up_exchange.h"

#include "exchange/row_fate.h"

namespace paytrans {

void CleanUpExchange(ExchangeTables& exchange) {
  DetailTable& detail = exchange.Detail();
  CaptionTable& caption = exchange.Caption();
  for (std::size_t row = 0; row < detail.RowCount(); ++row) {
    if (detail.IsDeleted(row)) continue;
    // Any fate but kKeptWithError deletes a line; a header needs kTransferred.
    if (LineFate(caption, detail, row) != RowFate::kKeptWithError) detail.Delete(row);
  }
  for (std::size_t row = 0; row < caption.RowCount(); ++row) {
    if (!caption.IsDeleted(row) && HeaderFate(caption, row) == RowFate::kTransferred) caption.Delete(row);
  }
}

}  // namespace paytrans
