#pragma once

#include <QWidget>

#include "import/run_summary.h"
#include "presentation/number_convention.h"

class QTableWidget;

namespace paytrans {

// The documents a run rejected, as a table (RejectedDocumentRows under
// RejectedDocumentTitles, amounts and dates in the user's convention) with a
// button that copies it to the clipboard as tab-separated text, which
// spreadsheet programs paste into cells of numbers and dates, and one that
// saves it as an Excel workbook or as CSV (see
// SaveRejectedDocumentsWorkbook, RejectedDocumentsCsv). A click on a
// column's title sorts the rows by it, amounts as numbers and dates as dates
// (RejectedDocumentItem); Tab passes from the table to the buttons.
class RejectedDocumentsView : public QWidget {
  Q_OBJECT

 public:
  // Shows the rejected documents of `summary`, amounts and dates written in
  // `numbers`.
  RejectedDocumentsView(const RunSummary& summary, const NumberConvention& numbers, QWidget* parent = nullptr);

  // Shows the rejected documents of `summary` in the user's convention
  // (UserNumberConvention).
  explicit RejectedDocumentsView(const RunSummary& summary, QWidget* parent = nullptr);

  // The table as tab-separated lines, a header line first
  // (RejectedDocumentsTabText).
  QString TabSeparatedText() const;

  // Copies TabSeparatedText() to the clipboard.
  void CopyToClipboard() const;

  // Writes the table to `file`: as SaveRejectedDocumentsCsv does when its name
  // ends in ".csv" or the build writes no workbooks, else as
  // SaveRejectedDocumentsWorkbook does. Returns the error message, empty on
  // success.
  QString Save(const QString& file) const;

 private:
  void AskAndSave();

  RunSummary summary_;
  NumberConvention numbers_;
  QTableWidget* table_;
};

}  // namespace paytrans
