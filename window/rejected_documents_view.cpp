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
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/rejected_documents.h"
#include "presentation/rejected_documents_csv.h"
#include "presentation/rejected_documents_workbook.h"
#include "window/rejected_document_item.h"
#include "window/translation.h"

namespace paytrans {

namespace {

constexpr const char* kCsvSuffix = ".csv";
constexpr const char* kWorkbookSuffix = ".xlsx";

bool IsCsv(const QString& file) { return file.endsWith(QLatin1String(kCsvSuffix), Qt::CaseInsensitive); }

bool IsWorkbook(const QString& file) { return file.endsWith(QLatin1String(kWorkbookSuffix), Qt::CaseInsensitive); }

// `file` as the save dialog gave it, with the suffix of the type chosen there
// when its name has none of a type the build saves.
QString WithTypeSuffix(const QString& file, bool csvChosen) {
  if (IsCsv(file) || (CanSaveWorkbooks() && IsWorkbook(file))) return file;
  return file + QLatin1String(csvChosen ? kCsvSuffix : kWorkbookSuffix);
}

}  // namespace

RejectedDocumentsView::RejectedDocumentsView(const RunSummary& summary, const NumberConvention& numbers,
                                             QWidget* parent)
    : QWidget(parent), summary_(summary), numbers_(numbers), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("RejectedDocuments"));
  table_->setObjectName(QStringLiteral("RejectedTable"));
  const RejectedDocumentRow titles = RejectedDocumentTitles();
  QStringList labels;
  for (const std::string& title : titles) labels << QString::fromStdString(title);
  table_->setColumnCount(static_cast<int>(titles.size()));
  table_->setHorizontalHeaderLabels(labels);
  const std::vector<ColumnKind> kinds = RejectedDocumentColumnKinds();
  const std::vector<RejectedDocumentRow> held = RejectedDocumentRows(summary_);
  const std::vector<RejectedDocumentRow> shown = RejectedDocumentRows(summary_, numbers_, DigitGrouping::kGrouped);
  table_->setRowCount(static_cast<int>(shown.size()));
  for (std::size_t row = 0; row < shown.size(); ++row) {
    for (std::size_t column = 0; column < shown[row].size(); ++column) {
      auto* item = new RejectedDocumentItem(kinds[column], QString::fromStdString(shown[row][column]),
                                            QString::fromStdString(held[row][column]));
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      // Amounts line up at their decimal separators.
      if (kinds[column] == ColumnKind::kAmount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
  auto* save = new QPushButton(tr("Save as..."), this);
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

RejectedDocumentsView::RejectedDocumentsView(const RunSummary& summary, QWidget* parent)
    : RejectedDocumentsView(summary, UserNumberConvention(), parent) {}

QString RejectedDocumentsView::TabSeparatedText() const {
  return QString::fromStdString(RejectedDocumentsTabText(summary_, numbers_));
}

void RejectedDocumentsView::CopyToClipboard() const { QApplication::clipboard()->setText(TabSeparatedText()); }

QString RejectedDocumentsView::Save(const QString& file) const {
  const std::filesystem::path path = file.toStdString();
  return QString::fromStdString(IsCsv(file) || !CanSaveWorkbooks()
                                    ? SaveRejectedDocumentsCsv(path, summary_, numbers_)
                                    : SaveRejectedDocumentsWorkbook(path, summary_, numbers_));
}

void RejectedDocumentsView::AskAndSave() {
  const QString workbooks = tr("Excel workbooks (*.xlsx)");
  const QString csvFiles = tr("CSV files (*.csv)");
  const bool withWorkbooks = CanSaveWorkbooks();
  QString chosen = withWorkbooks ? workbooks : csvFiles;
  const QString file =
      QFileDialog::getSaveFileName(this, tr("Save rejected documents"),
                                   withWorkbooks ? QStringLiteral("rejected.xlsx") : QStringLiteral("rejected.csv"),
                                   withWorkbooks ? workbooks + QStringLiteral(";;") + csvFiles : csvFiles, &chosen);
  if (file.isEmpty()) return;
  const QString error = Save(WithTypeSuffix(file, chosen == csvFiles));
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("paytrans"), error);
}

}  // namespace paytrans
