#pragma once

#include <cstdint>
#include <string>

namespace paytrans {

// The values one run computes and its passes share. Integer fields have
// fixed widths: a wider value keeps only its low bits (an ID of 300 stored
// in 8 bits is 44, 70000 in 16 bits is 4464), and every integer but
// recordTotal is unsigned. All fields start at zero.
struct RunContext {
  std::int32_t recordTotal = 0;          // rows in caption.DBF plus rows in detail.DBF
  std::uint8_t payTypeElectronic = 0;    // PAYTYPECLS "электронно"
  std::uint8_t opTypePaymentOrder = 0;   // OPERATIONTYPECLS "Платежное поручение"
  std::uint8_t opTypeCheque = 0;         // OPERATIONTYPECLS "Чек"
  std::uint16_t buhPaymentCurrent = 0;   // BUHPAYMENTCLS "Оплата с текущего счета расходов учреждений"
  std::uint32_t chequeDestAccount = 0;   // ORGACCOUNT.ID whose FUID is program constant (30, 16)
  double constant7 = 0;                  // program constant (30, 7)
  std::uint32_t headerIdOffset = 0;      // added to every header ID and every line's RECORDIND
  std::uint32_t lineIdOffset = 0;        // added to every line ID
  std::uint32_t lastHeaderId = 0;        // new ID of the header renumbered last
  double currentFacialId = 0;            // SOURCEFACI of the row being validated
  std::uint16_t accountFinType = 0;      // FACIALACCCLS column 7 of the account found last
  std::uint32_t accountSteward = 0;      // FACIALACCCLS column 15 of the account found last
  std::uint32_t treasuryAccount = 0;     // ORGACCOUNT.ID for INNKAZNA and SOURCEACC
  std::uint32_t recipientAccount = 0;    // ORGACCOUNT.ID for INNPOLUCH and RS
  std::string docNumberText;             // DOCNUMBER of the header being transferred
  std::string trustNumberText;           // TRUSTNUMBE of the cheque header being transferred
  std::string monthName;                 // month name from PERIOD of the cheque header being transferred
};

// The program's status texts.
inline constexpr const char* kStatusWaiting = "Ждите!!!";
inline constexpr const char* kStatusDone = "Готово!!!";

}  // namespace paytrans
