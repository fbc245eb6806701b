#include "target_database/target_layouts.h"

#include <array>

namespace paytrans {

namespace {

const Value kZero = Value(std::int64_t{0});

}  // namespace

std::vector<Value> HeaderLayout(const HeaderTransferValues& h, bool cheque) {
  std::vector<Value> row(kHeaderLayoutSize);
  row[0] = h.id;
  row[1] = Value(h.docNumberText);
  row[4] = h.documentD;
  row[6] = h.summa;
  row[7] = h.acCazna;
  row[8] = h.sourceFaci;
  row[9] = h.destAccoun;
  row[10] = Value(h.constant7);
  row[11] = h.progIndex;
  row[15] = h.note;
  row[17] = h.operaType;
  row[18] = h.buhPay;
  row[19] = Value(h.creationTime);
  row[29] = row[30] = row[31] = kZero;
  if (cheque) {
    row[14] = kZero;
    row[24] = Value(h.monthName);
    row[26] = Value(h.trustNumberText);
  } else {
    row[2] = h.payDate;
    row[14] = h.payType;
    row[16] = h.payPrior;
    row[34] = h.taxNote;
    row[35] = h.nds;
  }
  return row;
}

std::vector<Value> LineLayout(const LineTransferValues& l) {
  std::vector<Value> row(kLineLayoutSize);
  const std::array<Value, 13> leading = {l.id,        l.sourceFaci, l.sourceKvr, l.sourceKes, l.sourceKvs,
                                         l.sourceKcs, l.sourceKfs,  kZero,       l.sourceFac, l.surcMnstp,
                                         l.surFinSur, l.surFinTyp,  l.direction};
  std::copy(leading.begin(), leading.end(), row.begin());
  row[13] = Value(l.constant7);
  for (std::size_t position = 14; position <= 26; ++position) row[position] = kZero;
  row[27] = l.summa;
  row[30] = l.note;
  row[31] = l.progIndex;
  row[32] = l.recordInd;
  row[33] = Value(l.creationTime);
  row[37] = l.promise;
  return row;
}

std::string MonthName(std::int64_t month) {
  static const std::array<const char*, 12> kNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                                     "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  if (month < 1 || month > 12) return {};
  return kNames[static_cast<std::size_t>(month - 1)];
}

std::string IntegerText(std::int64_t number) { return std::to_string(number); }

}  // namespace paytrans
