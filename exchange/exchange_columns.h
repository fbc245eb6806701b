#pragma once

#include <cstddef>

#include "dbf/dbf_table.h"

namespace paytrans {

// The positions of the caption.DBF fields the program uses, found by name
// (letter case ignored) when the table is opened.
struct CaptionColumns {
  std::size_t id, docNumber, documentD, summa, sourceAcc, sourceFaci, innKazna, innPoluch, rs, progIndex, note, period,
      trustNumbe, error, payDate, payPrior, nds, taxNote, acCazna, destAccoun, payType, operaType, buhPay;

  // Throws Failure "caption.DBF: field <NAME> is missing" for the first field
  // the table lacks, and "caption.DBF: field <NAME> is of type C, but paytrans
  // reads a number from it: it must be of type N or F" for the first field
  // read as a number (all but SOURCEACC, INNKAZNA, INNPOLUCH, RS, NOTE,
  // PERIOD, ERROR, NDS and TAXNOTE) that is not of type N or F.
  static CaptionColumns Resolve(const DbfTable& table);
};

// The positions of the detail.DBF fields the program uses.
struct DetailColumns {
  std::size_t id, sourceFaci, sourceKvr, sourceKes, sourceKvs, sourceKcs, sourceKfs, sourceFac, surcMnstp, surFinSur,
      surFinTyp, direction, summa, note, progIndex, recordInd, promise, error;

  // Throws Failure "detail.DBF: field <NAME> is missing" for the first field
  // the table lacks, and the type failure of CaptionColumns for the first
  // field read as a number (all but NOTE and ERROR) not of type N or F.
  static DetailColumns Resolve(const DbfTable& table);
};

}  // namespace paytrans
