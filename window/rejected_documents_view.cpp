#include "window/rejected_documents_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "presentation/rejected_documents.h"
#include "presentation/rejected_documents_csv.h"
#include "window/rejected_document_item.h"

namespace paytrans {

RejectedDocumentsView::RejectedDocumentsView(const RunSummary& summary, QWidget* parent)
    : QWidget(parent), summary_(summary), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("RejectedDocuments"));
  table_->setObjectName(QStringLiteral("RejectedTable"));
  const RejectedDocumentRow titles = RejectedDocumentTitles();
  QStringList labels;
  for (const std::string& title : titles) labels << QString::fromStdString(title);
  table_->setColumnCount(static_cast<int>(titles.size()));
  table_->setHorizontalHeaderLabels(labels);
  const std::vector<RejectedDocumentRow> rows = RejectedDocumentRows(summary_);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      auto* item = new RejectedDocumentItem(static_cast<int>(column), QString::fromStdString(rows[row][column]));
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      table_->setItem(static_cast<int>(row), static_cast<int>(column), item);
    }
  }
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->resizeColumnsToContents();
  // Tab moves on to the buttons rather than from cell to cell. A click on a
  // column's title sorts by it; the rows come in the run's order until then.
  table_->setTabKeyNavigation(false);
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->setSortingEnabled(true);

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

QString RejectedDocumentsView::TabSeparatedText() const {
  return QString::fromStdString(RejectedDocumentsTabText(summary_));
}

void RejectedDocumentsView::CopyToClipboard() const { QApplication::clipboard()->setText(TabSeparatedText()); }

QString RejectedDocumentsView::SaveCsv(const QString& file) const {
  return QString::fromStdString(SaveRejectedDocumentsCsv(file.toStdString(), summary_));
}

void RejectedDocumentsView::AskAndSave() {
  const QString file = QFileDialog::getSaveFileName(this, tr("Save rejected documents"), QStringLiteral("rejected.csv"),
                                                    tr("CSV files (*.csv)"));
  if (file.isEmpty()) return;
  const QString error = SaveCsv(file);
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("paytrans"), error);
}

}  // namespace paytrans
