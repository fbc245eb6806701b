#pragma once

#include <QWidget>

#include "import/run_summary.h"

class QTableWidget;

namespace paytrans {

// The documents a run rejected, as a table (document number, date, amount,
// recipient, error, and for an error a line gave its document, the line and
// its code) with a button that copies it to the clipboard as tab-separated
// text, which spreadsheet programs paste into cells, and one that saves it as
// CSV (see RejectedDocumentsCsv).
class RejectedDocumentsView : public QWidget {
  Q_OBJECT

 public:
  // Shows the rejected documents of `summary`.
  explicit RejectedDocumentsView(const RunSummary& summary, QWidget* parent = nullptr);

  // The table as tab-separated lines, a header line first.
  QString TabSeparatedText() const;

  // Copies TabSeparatedText() to the clipboard.
  void CopyToClipboard() const;

  // Writes the table to `file` as RejectedDocumentsCsv gives it, replacing
  // the file in one step. Returns the error message, empty on success.
  QString SaveCsv(const QString& file) const;

 private:
  void AskAndSave();

  RunSummary rejected_;  // the rejected documents only
  QTableWidget* table_;
};

}  // namespace paytrans
