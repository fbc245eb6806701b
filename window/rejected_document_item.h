#pragma once

#include <QTableWidgetItem>
#include <QVariant>

namespace paytrans {

// A cell of the table of rejected documents: it shows its text as the run
// gave it, and sorts by what the text means in its column, so that amounts
// sort as numbers and dates as dates.
class RejectedDocumentItem : public QTableWidgetItem {
 public:
  // A cell of `column` (in the order of RejectedDocumentTitles) showing `text`.
  RejectedDocumentItem(int column, const QString& text);

  // Orders by the sort key (SortKey), cells whose text could not be read as
  // their column's kind after the others, then by text.
  bool operator<(const QTableWidgetItem& other) const override;

  // The value the cell sorts by: a number for the document number, the
  // amount and the line, a QDate for the date, else the text itself. A number
  // or date that cannot be read gives the text.
  static QVariant SortKey(int column, const QString& text);

 private:
  QVariant sortKey_;
};

}  // namespace paytrans
