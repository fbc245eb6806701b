/*
 * Takes the ordinary header and overrides five fields through With; each call is given the moved
 * header and returns it, so its result must be kept.
 */
#include "tests/support/cheque.h"

#include <utility>

namespace paytrans::test_support {

demo::Fields Cheque(int id, int docNumber, double summa, const char* note, Value period) {
  using demo::With;
  demo::Fields cheque = demo::OrdinaryHeader(id, docNumber, summa, note);
  cheque = With(With(std::move(cheque), "PROGINDEX", 64), "PERIOD", std::move(period));
  cheque = With(std::move(cheque), "TRUSTNUMBE", 17);
  return With(With(std::move(cheque), "INNPOLUCH", Value::Null()), "RS", Value::Null());
}

}  // namespace paytrans::test_support
