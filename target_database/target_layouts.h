#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace paytrans {

// The values of one header that reach FACIALFINCAPTION, as read from
// caption.DBF (Null where the field is empty), plus what the transfer works
// out for it.
struct HeaderTransferValues {
  Value id, documentD, summa, acCazna, sourceFaci, destAccoun, progIndex, note, operaType, buhPay;
  Value payDate, payType, payPrior, taxNote, nds;  // ordinary headers only
  std::string docNumberText;
  std::string monthName;        // cheque headers only
  std::string trustNumberText;  // cheque headers only
  double constant7 = 0;
  double creationTime = 0;
};

// The values of one line that reach FACIALFINDETAIL.
struct LineTransferValues {
  Value id, sourceFaci, sourceKvr, sourceKes, sourceKvs, sourceKcs, sourceKfs, sourceFac, surcMnstp, surFinSur,
      surFinTyp, direction, summa, note, progIndex, recordInd, promise;
  double constant7 = 0;
  double creationTime = 0;
};

inline constexpr std::size_t kHeaderLayoutSize = 42;
inline constexpr std::size_t kLineLayoutSize = 41;

// The 42 values of a FACIALFINCAPTION row, by position, for an ordinary
// header or a cheque header: fixed zeros are integers, never Null; empty
// positions are Null.
std::vector<Value> HeaderLayout(const HeaderTransferValues& header, bool cheque);

// The 41 values of a FACIALFINDETAIL row, by position.
std::vector<Value> LineLayout(const LineTransferValues& line);

// The month name for a month number: "Январь" for 1 to "Декабрь" for 12;
// empty for any other number.
std::string MonthName(std::int64_t month);

// A whole number in decimal digits, with a leading "-" when negative.
std::string IntegerText(std::int64_t number);

}  // namespace paytrans
