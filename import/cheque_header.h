#pragma once

#include "base/value.h"

namespace paytrans {

// PROGINDEX of a cheque header; every other header is a payment order.
inline constexpr int kChequeProgIndex = 64;

// Whether a header whose PROGINDEX is `progIndex` is a cheque: PROGINDEX read
// as a whole number (a fraction rounded to the nearest, halves to even) is
// 64. An empty PROGINDEX is a payment order; a text that is not a number
// throws Failure ("Invalid variant type conversion"). Validation and transfer
// both split the headers with this one test.
bool IsChequeHeader(const Value& progIndex);

}  // namespace paytrans
