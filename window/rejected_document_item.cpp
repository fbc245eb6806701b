/*
 * Supplies the comparison that QTableWidget uses to sort a column's cells.
 */
#include "window/rejected_document_item.h"

#include "presentation/rejected_document_order.h"

namespace paytrans {

RejectedDocumentItem::RejectedDocumentItem(ColumnKind kind, const QString& shown, const QString& held)
    : QTableWidgetItem(shown), kind_(kind), held_(held.toStdString()) {}

bool RejectedDocumentItem::operator<(const QTableWidgetItem& other) const {
  const auto* theirs = dynamic_cast<const RejectedDocumentItem*>(&other);
  // A plain item has no held text to compare.
  if (theirs == nullptr) return QTableWidgetItem::operator<(other);
  // Only this cell's kind is passed, so both cells must share a column kind.
  return CellGoesBefore(kind_, held_, theirs->held_);
}

}  // namespace paytrans
