#include "window/rejected_documents_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/rejected_document_order.h"
#include "presentation/rejected_documents.h"
#include "presentation/rejected_documents_csv.h"
#include "presentation/rejected_documents_workbook.h"
#include "window/rejected_document_item.h"
#include "window/remembered_save_folder.h"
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
  const std::vector<bool> longColumns = RejectedDocumentLongColumns();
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
      // Long texts may be elided: their tooltip shows them whole.
      if (longColumns[column]) item->setToolTip(item->text());
      // Amounts line up at their decimal separators.
      if (kinds[column] == ColumnKind::kAmount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(row), static_cast<int>(column), item);
    }
  }
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideRight);
  table_->resizeColumnsToContents();
  // Tab moves on to the buttons rather than from cell to cell. A click on a
  // column's title sorts by it; the rows come in the run's order until then.
  table_->setTabKeyNavigation(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  QHeaderView* header = table_->horizontalHeader();
  for (int column = 0; column < table_->columnCount(); ++column) {
    // A title's own width, with room for the sort mark once sorting is on.
    const int title = header->sectionSizeHint(column);
    wishes_.push_back(
        {std::max(table_->columnWidth(column), title), title, longColumns[static_cast<std::size_t>(column)]});
  }
  table_->viewport()->installEventFilter(this);

  copy_ = new QPushButton(tr("Copy"), this);
  copy_->setObjectName(QStringLiteral("CopyButton"));
  connect(copy_, &QPushButton::clicked, this, &RejectedDocumentsView::CopyToClipboard);
  save_ = new QPushButton(tr("Save as..."), this);
  save_->setObjectName(QStringLiteral("SaveButton"));
  connect(save_, &QPushButton::clicked, this, &RejectedDocumentsView::AskAndSave);

  // Ctrl+C and Ctrl+A for the whole window, so that they act wherever the
  // focus is; the table's own Ctrl+C would copy one cell.
  auto* copyKeys = new QShortcut(QKeySequence::Copy, this, this, &RejectedDocumentsView::CopyToClipboard);
  copyKeys->setContext(Qt::WindowShortcut);
  auto* selectKeys = new QShortcut(QKeySequence::SelectAll, this, table_, &QTableWidget::selectAll);
  selectKeys->setContext(Qt::WindowShortcut);
  table_->installEventFilter(this);
}

RejectedDocumentsView::RejectedDocumentsView(const RunSummary& summary, QWidget* parent)
    : RejectedDocumentsView(summary, UserNumberConvention(), parent) {}

void RejectedDocumentsView::Place(const QRect& table, const QRect& copy, const QRect& save) {
  const QRect all = table.united(copy).united(save);
  setGeometry(all);
  table_->setGeometry(table.translated(-all.topLeft()));
  copy_->setGeometry(copy.translated(-all.topLeft()));
  save_->setGeometry(save.translated(-all.topLeft()));
}

void RejectedDocumentsView::FitColumns() {
  const std::vector<int> widths = ColumnWidths(wishes_, table_->viewport()->width());
  for (std::size_t column = 0; column < widths.size(); ++column)
    table_->setColumnWidth(static_cast<int>(column), widths[column]);
}

bool RejectedDocumentsView::eventFilter(QObject* watched, QEvent* event) {
  // The table would take Ctrl+C and Ctrl+A itself, before the window's
  // shortcuts: it is told to leave them to the shortcuts.
  if (watched == table_->viewport() && event->type() == QEvent::Resize) FitColumns();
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
                                    : SaveRejectedDocumentsWorkbook(path, summary_, numbers_, ShownRows()));
}

void RejectedDocumentsView::AskAndSave() {
  const QString workbooks = tr("Excel workbooks (*.xlsx)");
  const QString csvFiles = tr("CSV files (*.csv)");
  const bool withWorkbooks = CanSaveWorkbooks();
  QString chosen = withWorkbooks ? workbooks : csvFiles;
  // The run's date in the name, in the folder used last.
  const QString name = QString::fromStdString(RejectedDocumentsFileName(
      QDate::currentDate().toString(Qt::ISODate).toStdString(), withWorkbooks ? kWorkbookSuffix : kCsvSuffix));
  const QString folder = RememberedSaveFolder();
  const QString file = QFileDialog::getSaveFileName(
      this, tr("Save rejected documents"), folder.isEmpty() ? name : QDir(folder).filePath(name),
      withWorkbooks ? workbooks + QStringLiteral(";;") + csvFiles : csvFiles, &chosen);
  if (file.isEmpty()) return;
  RememberSaveFolderOf(file);
  const QString error = Save(WithTypeSuffix(file, chosen == csvFiles));
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("paytrans"), error);
}

}  // namespace paytrans
