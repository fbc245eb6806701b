#pragma once

#include <QWidget>

#include "import/run_summary.h"

class QTableWidget;

namespace paytrans {

// The documents a run rejected, as a table (RejectedDocumentRows under
// RejectedDocumentTitles) with a button that copies it to the clipboard as
// tab-separated text, which spreadsheet programs paste into cells, and one
// that saves it as CSV (see RejectedDocumentsCsv). A click on a column's
// title sorts the rows by it, amounts as numbers and dates as dates
// (RejectedDocumentItem); Tab passes from the table to the buttons.
class RejectedDocumentsView : public QWidget {
  Q_OBJECT

 public:
  // Shows the rejected documents of `summary`.
  explicit RejectedDocumentsView(const RunSummary& summary, QWidget* parent = nullptr);

  // The table as tab-separated lines, a header line first
  // (RejectedDocumentsTabText).
  QString TabSeparatedText() const;

  // Copies TabSeparatedText() to the clipboard.
  void CopyToClipboard() const;

  // Writes the table to `file` as SaveRejectedDocumentsCsv does. Returns the
  // error message, empty on success.
  QString SaveCsv(const QString& file) const;

 private:
  void AskAndSave();

  RunSummary summary_;
  QTableWidget* table_;
};

}  // namespace paytrans
