/*
 * Shows the documents a run did not import and gives the same rows out as tab-separated text or
 * CSV. The constructor keeps a filtered copy of the run's summary and fills the table from it
 * once; the two buttons later work from that copy, not from the table widget. One array of member
 * pointers sets the column order of both the table and the clipboard text, while the CSV text
 * comes from RejectedDocumentsCsv.
 */
#include "app/rejected_documents_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <exception>

#include "app/error_text.h"
#include "app/run_report.h"
#include "files/whole_file.h"

namespace paytrans {

namespace {

using Column = std::string DocumentOutcome::*;
// Each entry stands under the title at the same place in ColumnTitles(), so the two lists must
// change together.
constexpr std::array<Column, 7> kColumns = {
    &DocumentOutcome::docNumber,  &DocumentOutcome::date,  &DocumentOutcome::amount,
    &DocumentOutcome::recipient,  &DocumentOutcome::error, &DocumentOutcome::failedLine,
    &DocumentOutcome::failedCode,
};

// Built on each call, so that tr() looks the titles up in the translation installed by then.
QStringList ColumnTitles() {
  return {QObject::tr("Document"), QObject::tr("Date"), QObject::tr("Amount"),   QObject::tr("Recipient"),
          QObject::tr("Error"),    QObject::tr("Line"), QObject::tr("Line code")};
}

// Copies the whole summary, so the run's totals stay as they were, and refills only the document
// list, in its original order.
RunSummary RejectedOnly(const RunSummary& summary) {
  RunSummary rejected = summary;
  rejected.documents.clear();
  for (const DocumentOutcome& document : summary.documents)
    if (!document.imported) rejected.documents.push_back(document);
  return rejected;
}

}  // namespace

RejectedDocumentsView::RejectedDocumentsView(const RunSummary& summary, QWidget* parent)
    : QWidget(parent), rejected_(RejectedOnly(summary)), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("RejectedDocuments"));
  table_->setObjectName(QStringLiteral("RejectedTable"));
  table_->setColumnCount(static_cast<int>(kColumns.size()));
  table_->setHorizontalHeaderLabels(ColumnTitles());
  // setItem needs the rows and columns to exist, so both counts are set before the loop. Without
  // rejected documents only the header shows.
  table_->setRowCount(static_cast<int>(rejected_.documents.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const DocumentOutcome& document = rejected_.documents[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      auto* item = new QTableWidgetItem(QString::fromStdString(document.*kColumns[column]));
      // Leaving out ItemIsEditable makes the cells read-only, yet still selectable.
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      table_->setItem(row, static_cast<int>(column), item);
    }
  }
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Comes after the loop because the widths are measured from the cells' contents.
  table_->resizeColumnsToContents();

  auto* copy = new QPushButton(tr("Copy"), this);
  copy->setObjectName(QStringLiteral("CopyButton"));
  connect(copy, &QPushButton::clicked, this, &RejectedDocumentsView::CopyToClipboard);
  auto* save = new QPushButton(tr("Save as CSV..."), this);
  save->setObjectName(QStringLiteral("SaveButton"));
  connect(save, &QPushButton::clicked, this, &RejectedDocumentsView::AskAndSave);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_);
  layout->addLayout(buttons);
}

// Every line ends with a line break, the last one too; without rejected documents the header line
// stands alone.
QString RejectedDocumentsView::TabSeparatedText() const {
  QString text = ColumnTitles().join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const DocumentOutcome& document : rejected_.documents) {
    QStringList cells;
    for (Column column : kColumns) {
      // A tab or line break inside a cell would split it.
      QString cell = QString::fromStdString(document.*column);
      cell.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
      cells << cell;
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void RejectedDocumentsView::CopyToClipboard() const { QApplication::clipboard()->setText(TabSeparatedText()); }

// Turns an exception from building or writing the CSV into its localized text, so that it does not
// escape into Qt's event handling.
QString RejectedDocumentsView::SaveCsv(const QString& file) const {
  try {
    ReplaceFile(file.toStdString(), {RejectedDocumentsCsv(rejected_)});
    return {};
  } catch (const std::exception& e) {
    return QString::fromStdString(LocalizedMessage(e));
  }
}

void RejectedDocumentsView::AskAndSave() {
  const QString file = QFileDialog::getSaveFileName(this, tr("Save rejected documents"), QStringLiteral("rejected.csv"),
                                                    tr("CSV files (*.csv)"));
  // A cancelled dialog gives an empty name, which ends the save without a message.
  if (file.isEmpty()) return;
  const QString error = SaveCsv(file);
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("paytrans"), error);
}

}  // namespace paytrans
