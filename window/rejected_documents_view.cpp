#include "window/rejected_documents_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/rejected_document_order.h"
#include "presentation/rejected_documents.h"
#include "presentation/rejected_documents_csv.h"
#include "presentation/rejected_documents_workbook.h"
#include "window/rejected_document_item.h"
#include "window/translation.h"

namespace paytrans {

namespace {

constexpr const char* kCsvSuffix = ".csv";
// Where a cell keeps the index of its row among RejectedDocumentRows.
constexpr int kRunRowRole = Qt::UserRole + 1;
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
      // Which row of the run's it is, wherever sorting puts it.
      item->setData(kRunRowRole, QVariant::fromValue(static_cast<qulonglong>(row)));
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
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->setSortingEnabled(true);

  auto* copy = new QPushButton(tr("Copy"), this);
  copy->setObjectName(QStringLiteral("CopyButton"));
  connect(copy, &QPushButton::clicked, this, &RejectedDocumentsView::CopyToClipboard);
  auto* save = new QPushButton(tr("Save as..."), this);
  save->setObjectName(QStringLiteral("SaveButton"));
  connect(save, &QPushButton::clicked, this, &RejectedDocumentsView::AskAndSave);

  // Ctrl+C and Ctrl+A for the whole window, so that they act wherever the
  // focus is; the table's own Ctrl+C would copy one cell.
  auto* copyKeys = new QShortcut(QKeySequence::Copy, this, this, &RejectedDocumentsView::CopyToClipboard);
  copyKeys->setContext(Qt::WindowShortcut);
  auto* selectKeys = new QShortcut(QKeySequence::SelectAll, this, table_, &QTableWidget::selectAll);
  selectKeys->setContext(Qt::WindowShortcut);
  table_->installEventFilter(this);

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

bool RejectedDocumentsView::eventFilter(QObject* watched, QEvent* event) {
  // The table would take Ctrl+C and Ctrl+A itself, before the window's
  // shortcuts: it is told to leave them to the shortcuts.
  if (watched == table_ && event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::vector<std::size_t> RejectedDocumentsView::ShownRows() const {
  std::vector<std::size_t> rows;
  for (int row = 0; row < table_->rowCount(); ++row)
    rows.push_back(static_cast<std::size_t>(table_->item(row, 0)->data(kRunRowRole).toULongLong()));
  return rows;
}

std::vector<std::size_t> RejectedDocumentsView::SelectedRows() const {
  std::vector<std::size_t> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    rows.push_back(static_cast<std::size_t>(table_->item(index.row(), 0)->data(kRunRowRole).toULongLong()));
  return rows;
}

QString RejectedDocumentsView::TabSeparatedText() const {
  return QString::fromStdString(RejectedDocumentsTabText(summary_, numbers_, RowsToCopy(ShownRows(), SelectedRows())));
}

void RejectedDocumentsView::CopyToClipboard() const { QApplication::clipboard()->setText(TabSeparatedText()); }

QString RejectedDocumentsView::Save(const QString& file) const {
  const std::filesystem::path path = file.toStdString();
  return QString::fromStdString(IsCsv(file) || !CanSaveWorkbooks()
                                    ? SaveRejectedDocumentsCsv(path, summary_, numbers_, ShownRows())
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
