#include "window/rejected_document_item.h"

#include <QDate>

namespace paytrans {

namespace {

// A number as the run summary holds it: "1234567.89", "-0.5", "12".
QVariant NumberKey(const QString& held) {
  bool ok = false;
  const double number = held.trimmed().toDouble(&ok);
  return ok ? QVariant(number) : QVariant(held);
}

// A date as the run summary holds it: DD.MM.YYYY.
QVariant DateKey(const QString& held) {
  const QDate date = QDate::fromString(held.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return date.isValid() ? QVariant(date) : QVariant(held);
}

}  // namespace

RejectedDocumentItem::RejectedDocumentItem(ColumnKind kind, const QString& shown, const QString& held)
    : QTableWidgetItem(shown), sortKey_(SortKey(kind, held)) {}

QVariant RejectedDocumentItem::SortKey(ColumnKind kind, const QString& held) {
  switch (kind) {
    case ColumnKind::kIdentifier:
    case ColumnKind::kAmount:
      return NumberKey(held);
    case ColumnKind::kDate:
      return DateKey(held);
    case ColumnKind::kText:
      break;
  }
  return held;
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
