#pragma once

#include <QTableWidgetItem>
#include <QVariant>

#include "presentation/rejected_documents.h"

namespace paytrans {

// A cell of the table of rejected documents: it shows its text in the
// user's convention, and sorts by what the cell holds, so that amounts sort
// as numbers and dates as dates whatever their text on screen.
class RejectedDocumentItem : public QTableWidgetItem {
 public:
  // A cell of a column of `kind` showing `shown`, which stands for `held`,
  // the cell as the run summary holds it (RejectedDocumentRows).
  RejectedDocumentItem(ColumnKind kind, const QString& shown, const QString& held);

  // Orders by the sort key (SortKey), cells whose text could not be read as
  // their column's kind after the others, then by text.
  bool operator<(const QTableWidgetItem& other) const override;

  // The value a cell holding `held` sorts by: a number for an identifier and
  // an amount ("1234567.89"), a QDate for a date (DD.MM.YYYY), else the text
  // itself. A number or date that cannot be read gives the text.
  static QVariant SortKey(ColumnKind kind, const QString& held);

 private:
  QVariant sortKey_;
};

}  // namespace paytrans
