#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "import/run_summary.h"
#include "presentation/column_widths.h"
#include "presentation/number_convention.h"

class QPushButton;
class QTableWidget;

namespace paytrans {

// The documents a run rejected, as a table (RejectedDocumentRows under
// RejectedDocumentTitles, amounts and dates in the user's convention) with a
// button that copies it to the clipboard as tab-separated text, which
// spreadsheet programs paste into cells of numbers and dates, and one that
// saves it as an Excel workbook or as CSV (see
// SaveRejectedDocumentsWorkbook, RejectedDocumentsCsv). A click on a
// column's title sorts the rows by it, amounts as numbers and dates as dates
// (RejectedDocumentItem); Tab passes from the table to the buttons. The
// columns share the table's width, without a horizontal scroll bar while
// their titles fit: the recipient and the error are narrowed, elided, with
// the whole text in the cell's tooltip. Copy
// and Save give the rows in the order shown; the button "Copy" and Ctrl+C
// copy the rows selected, all when none is (RowsToCopy), and Ctrl+A selects
// the whole table, wherever the focus is in the window.
class RejectedDocumentsView : public QWidget {
  Q_OBJECT

 public:
  // Shows the rejected documents of `summary`, amounts and dates written in
  // `numbers`.
  RejectedDocumentsView(const RunSummary& summary, const NumberConvention& numbers, QWidget* parent = nullptr);

  // Shows the rejected documents of `summary` in the user's convention
  // (UserNumberConvention).
  explicit RejectedDocumentsView(const RunSummary& summary, QWidget* parent = nullptr);

  // The rows to copy as tab-separated lines, a header line first
  // (RejectedDocumentsTabText of RowsToCopy): the rows selected, all when
  // none is, in the order shown.
  QString TabSeparatedText() const;

  // Copies TabSeparatedText() to the clipboard.
  void CopyToClipboard() const;

  // Puts the table and the buttons "Copy" and "Save as..." into the given
  // places in the parent's coordinates; the view covers the three.
  void Place(const QRect& table, const QRect& copy, const QRect& save);

  // Writes every row, in the order shown, to `file`: as
  // SaveRejectedDocumentsCsv does when its name ends in ".csv" or the build
  // writes no workbooks, else as SaveRejectedDocumentsWorkbook does. Returns
  // the error message, empty on success.
  QString Save(const QString& file) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AskAndSave();
  // The rows' indices (into RejectedDocumentRows) in the order shown, and
  // those selected.
  std::vector<std::size_t> ShownRows() const;
  std::vector<std::size_t> SelectedRows() const;
  // Shares the table's width among the columns (ColumnWidths).
  void FitColumns();

  RunSummary summary_;
  NumberConvention numbers_;
  QTableWidget* table_;
  QPushButton* copy_;
  QPushButton* save_;
  std::vector<ColumnWish> wishes_;
};

}  // namespace paytrans
