#pragma once

#include <cstdint>

namespace paytrans {

// What the preparation fixes for the whole run, read by every pass. Integer
// fields have fixed widths: a wider value keeps only its low bits (an ID of
// 300 stored in 8 bits is 44, 70000 in 16 bits is 4464), and every integer
// but recordTotal is unsigned.
struct RunContext {
  std::int32_t recordTotal = 0;         // rows in caption.DBF plus rows in detail.DBF
  std::uint8_t payTypeElectronic = 0;   // PAYTYPECLS "электронно"
  std::uint8_t opTypePaymentOrder = 0;  // OPERATIONTYPECLS "Платежное поручение"
  std::uint8_t opTypeCheque = 0;        // OPERATIONTYPECLS "Чек"
  std::uint16_t buhPaymentCurrent = 0;  // BUHPAYMENTCLS "Оплата с текущего счета расходов учреждений"
  std::uint32_t chequeDestAccount = 0;  // ORGACCOUNT.ID whose FUID is program constant (30, 16)
  double constant7 = 0;                 // program constant (30, 7): every row's BUDGETLEVEL
  std::uint32_t headerIdOffset = 0;     // added to every header ID and every line's RECORDIND
  // Added to every line ID. The run raises it to the new ID of the header
  // renumbered last once header validation is done, before any line is
  // renumbered.
  std::uint32_t lineIdOffset = 0;
};

}  // namespace paytrans
