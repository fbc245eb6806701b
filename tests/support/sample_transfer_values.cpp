#include "tests/support/sample_transfer_values.h"

namespace paytrans::test_support {

HeaderTransferValues SampleHeader() {
  HeaderTransferValues h;
  h.id = Value(std::int64_t{901});
  h.documentD = Value(46370.0);
  h.summa = Value(15000.5);
  h.acCazna = Value(std::int64_t{10});
  h.sourceFaci = Value(std::int64_t{100});
  h.destAccoun = Value(std::int64_t{20});
  h.progIndex = Value(std::int64_t{64});
  h.note = Value("Примечание");
  h.operaType = Value(std::int64_t{2});
  h.buhPay = Value(std::int64_t{5});
  h.payDate = Value(46371.0);
  h.payType = Value(std::int64_t{1});
  h.payPrior = Value(std::int64_t{5});
  h.taxNote = Value("Налог");
  h.nds = Value("НДС");
  h.docNumberText = "101";
  h.monthName = "Март";
  h.trustNumberText = "17";
  h.budgetLevel = 2;
  h.creationTime = 46371.5;
  return h;
}

LineTransferValues SampleLine() {
  LineTransferValues l;
  l.id = Value(902.0);
  l.sourceFaci = Value(std::int64_t{100});
  l.sourceKvr = Value(std::int64_t{244});
  l.sourceKes = Value(std::int64_t{226});
  l.sourceKvs = Value(std::int64_t{801});
  l.sourceKcs = Value(std::int64_t{4219900});
  l.sourceKfs = Value(std::int64_t{702});
  l.sourceFac = Value(std::int64_t{0});
  l.surcMnstp = Value(std::int64_t{801});
  l.surFinSur = Value(std::int64_t{0});
  l.surFinTyp = Value(std::int64_t{2});
  l.direction = Value(std::int64_t{1});
  l.summa = Value(10.5);
  l.note = Value("Строка");
  l.progIndex = Value(std::int64_t{1});
  l.recordInd = Value(901.0);
  l.promise = Value(std::int64_t{3});
  l.budgetLevel = 2;
  l.creationTime = 46371.25;
  return l;
}

}  // namespace paytrans::test_support
