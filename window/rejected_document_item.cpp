#include "window/rejected_document_item.h"

#include <QDate>
#include <array>

namespace paytrans {

namespace {

// The columns of RejectedDocumentTitles that hold numbers and dates.
constexpr std::array kNumberColumns = {0, 2, 5};  // document, amount, line
constexpr int kDateColumn = 1;

// The date formats the exchange tables' dates are shown in.
constexpr std::array kDateFormats = {"dd.MM.yyyy", "yyyy-MM-dd", "yyyyMMdd", "d.M.yyyy"};

QVariant NumberKey(const QString& text) {
  QString plain = text.trimmed();
  plain.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double number = plain.toDouble(&ok);
  return ok ? QVariant(number) : QVariant(text);
}

QVariant DateKey(const QString& text) {
  for (const char* format : kDateFormats) {
    const QDate date = QDate::fromString(text.trimmed(), QLatin1String(format));
    if (date.isValid()) return date;
  }
  return text;
}

}  // namespace

RejectedDocumentItem::RejectedDocumentItem(int column, const QString& text)
    : QTableWidgetItem(text), sortKey_(SortKey(column, text)) {}

QVariant RejectedDocumentItem::SortKey(int column, const QString& text) {
  if (column == kDateColumn) return DateKey(text);
  for (int numberColumn : kNumberColumns)
    if (column == numberColumn) return NumberKey(text);
  return text;
}

bool RejectedDocumentItem::operator<(const QTableWidgetItem& other) const {
  const auto* theirs = dynamic_cast<const RejectedDocumentItem*>(&other);
  if (theirs == nullptr) return QTableWidgetItem::operator<(other);
  // A text in a column of numbers or dates goes after the values that could
  // be read, so that the order stays one order whatever the mix.
  const bool mineRead = sortKey_.typeId() != QMetaType::QString;
  const bool theirsRead = theirs->sortKey_.typeId() != QMetaType::QString;
  if (mineRead != theirsRead) return mineRead;
  const QPartialOrdering order = QVariant::compare(sortKey_, theirs->sortKey_);
  if (order == QPartialOrdering::Less) return true;
  if (order == QPartialOrdering::Greater) return false;
  return text() < other.text();
}

}  // namespace paytrans
