#pragma once

#include <QTableWidgetItem>
#include <string>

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

  // Orders as the other windows do (CellGoesBefore): by what the cells
  // hold, cells that cannot be read as their column's kind after the others.
  bool operator<(const QTableWidgetItem& other) const override;

 private:
  ColumnKind kind_;
  std::string held_;
};

}  // namespace paytrans
