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
  double budgetLevel = 0;       // BUDGETLEVEL: the run's program constant (30, 7)
  double creationTime = 0;
};

// The values of one line that reach FACIALFINDETAIL.
struct LineTransferValues {
  Value id, sourceFaci, sourceKvr, sourceKes, sourceKvs, sourceKcs, sourceKfs, sourceFac, surcMnstp, surFinSur,
      surFinTyp, direction, summa, note, progIndex, recordInd, promise;
  double budgetLevel = 0;  // BUDGETLEVEL: the run's program constant (30, 7)
  double creationTime = 0;
};

inline constexpr std::size_t kHeaderLayoutSize = 42;
inline constexpr std::size_t kLineLayoutSize = 41;

// The positions of a FACIALFINCAPTION row that the transfer fills, named
// after what they take.
namespace header_position {
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kDocNumber = 1;
inline constexpr std::size_t kPayDate = 2;
inline constexpr std::size_t kDocumentDate = 4;
inline constexpr std::size_t kSumma = 6;
inline constexpr std::size_t kTreasuryAccount = 7;
inline constexpr std::size_t kFacialAccount = 8;
inline constexpr std::size_t kDestinationAccount = 9;
inline constexpr std::size_t kBudgetLevel = 10;
inline constexpr std::size_t kProgIndex = 11;
inline constexpr std::size_t kPayType = 14;
inline constexpr std::size_t kNote = 15;
inline constexpr std::size_t kPayPriority = 16;
inline constexpr std::size_t kOperationType = 17;
inline constexpr std::size_t kBuhPayment = 18;
inline constexpr std::size_t kCreationTime = 19;
inline constexpr std::size_t kMonthName = 24;
inline constexpr std::size_t kTrustNumber = 26;
inline constexpr std::size_t kFirstZeroFlag = 29;  // up to kLastZeroFlag, zero in every row
inline constexpr std::size_t kLastZeroFlag = 31;
inline constexpr std::size_t kTaxNote = 34;
inline constexpr std::size_t kNds = 35;
}  // namespace header_position

// The positions of a FACIALFINDETAIL row that the transfer fills. The line's
// leading values take the positions from kId to kDirection in this order,
// kZeroCode among them.
namespace line_position {
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kZeroCode = 7;
inline constexpr std::size_t kDirection = 12;
inline constexpr std::size_t kBudgetLevel = 13;
inline constexpr std::size_t kFirstZeroFlag = 14;  // up to kLastZeroFlag, zero in every row
inline constexpr std::size_t kLastZeroFlag = 26;
inline constexpr std::size_t kSumma = 27;
inline constexpr std::size_t kNote = 30;
inline constexpr std::size_t kProgIndex = 31;
inline constexpr std::size_t kRecordInd = 32;
inline constexpr std::size_t kCreationTime = 33;
inline constexpr std::size_t kPromise = 37;
}  // namespace line_position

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
