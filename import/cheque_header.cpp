/*
 * Tells cheque headers from payment orders, testing for null before converting.
 */
#include "import/cheque_header.h"

namespace paytrans {

bool IsChequeHeader(const Value& progIndex) { return !progIndex.IsNull() && progIndex.ToInteger() == kChequeProgIndex; }

}  // namespace paytrans
