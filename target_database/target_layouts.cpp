/*
 * Arranges the transfer's values into rows for the two target tables, by fixed position. Both
 * layouts start from a row of Nulls and fill only the positions named in the header's constants,
 * so a new value needs a position there and an assignment here. Two small helpers turn numbers
 * into text.
 */
#include "target_database/target_layouts.h"

#include <array>

namespace paytrans {

namespace {

const Value kZero = Value(std::int64_t{0});

}  // namespace

std::vector<Value> HeaderLayout(const HeaderTransferValues& h, bool cheque) {
  namespace at = header_position;
  // Positions not assigned below stay Null: 3 and 5, for example, in both kinds of header.
  std::vector<Value> row(kHeaderLayoutSize);
  row[at::kId] = h.id;
  row[at::kDocNumber] = Value(h.docNumberText);
  row[at::kDocumentDate] = h.documentD;
  row[at::kSumma] = h.summa;
  row[at::kTreasuryAccount] = h.acCazna;
  row[at::kFacialAccount] = h.sourceFaci;
  row[at::kDestinationAccount] = h.destAccoun;
  row[at::kBudgetLevel] = Value(h.budgetLevel);
  row[at::kProgIndex] = h.progIndex;
  row[at::kNote] = h.note;
  row[at::kOperationType] = h.operaType;
  row[at::kBuhPayment] = h.buhPay;
  row[at::kCreationTime] = Value(h.creationTime);
  for (std::size_t position = at::kFirstZeroFlag; position <= at::kLastZeroFlag; ++position) row[position] = kZero;
  // The pay type is filled in both branches, as 0 for a cheque. The other positions belong to one
  // kind only: a cheque leaves pay date, priority, tax note and NDS Null, an ordinary header the
  // month name and trust number.
  if (cheque) {
    row[at::kPayType] = kZero;
    row[at::kMonthName] = Value(h.monthName);
    row[at::kTrustNumber] = Value(h.trustNumberText);
  } else {
    row[at::kPayDate] = h.payDate;
    row[at::kPayType] = h.payType;
    row[at::kPayPriority] = h.payPrior;
    row[at::kTaxNote] = h.taxNote;
    row[at::kNds] = h.nds;
  }
  return row;
}

std::vector<Value> LineLayout(const LineTransferValues& l) {
  namespace at = line_position;
  std::vector<Value> row(kLineLayoutSize);
  // Order is everything here: the index in this list is the position in the row, with kZero at
  // index 7 for kZeroCode and `direction` at 12. Leaving a value out still compiles, but moves the
  // later ones down by one and leaves position 12 Null.
  const std::array<Value, at::kDirection + 1> leading = {
      l.id,  l.sourceFaci, l.sourceKvr, l.sourceKes, l.sourceKvs, l.sourceKcs, l.sourceKfs,
      kZero, l.sourceFac,  l.surcMnstp, l.surFinSur, l.surFinTyp, l.direction};
  std::copy(leading.begin(), leading.end(), row.begin() + at::kId);
  row[at::kBudgetLevel] = Value(l.budgetLevel);
  // Both bounds are included: positions 14 to 26, between the budget level at 13 and the sum at
  // 27.
  for (std::size_t position = at::kFirstZeroFlag; position <= at::kLastZeroFlag; ++position) row[position] = kZero;
  row[at::kSumma] = l.summa;
  row[at::kNote] = l.note;
  row[at::kProgIndex] = l.progIndex;
  row[at::kRecordInd] = l.recordInd;
  row[at::kCreationTime] = Value(l.creationTime);
  row[at::kPromise] = l.promise;
  return row;
}

std::string MonthName(std::int64_t month) {
  static const std::array<const char*, 12> kNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                                     "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  // The range is checked before the cast, because month 0 would give -1, which turns into a huge
  // index.
  if (month < 1 || month > 12) return {};
  return kNames[static_cast<std::size_t>(month - 1)];
}

std::string IntegerText(std::int64_t number) { return std::to_string(number); }

}  // namespace paytrans
