#include "exchange/exchange_columns.h"

namespace paytrans {

CaptionColumns CaptionColumns::Resolve(const DbfTable& t) {
  return CaptionColumns{
      t.Field("ID"),        t.Field("DOCNUMBER"), t.Field("DOCUMENTD"),  t.Field("SUMMA"),    t.Field("SOURCEACC"),
      t.Field("SOURCEFACI"), t.Field("INNKAZNA"), t.Field("INNPOLUCH"),  t.Field("RS"),       t.Field("PROGINDEX"),
      t.Field("NOTE"),      t.Field("PERIOD"),    t.Field("TRUSTNUMBE"), t.Field("ERROR"),    t.Field("PAYDATE"),
      t.Field("PAYPRIOR"),  t.Field("NDS"),       t.Field("TAXNOTE"),    t.Field("ACCAZNA"),  t.Field("DESTACCOUN"),
      t.Field("PAYTYPE"),   t.Field("OPERATYPE"), t.Field("BUHPAY"),
  };
}

DetailColumns DetailColumns::Resolve(const DbfTable& t) {
  return DetailColumns{
      t.Field("ID"),        t.Field("SOURCEFACI"), t.Field("SOURCEKVR"), t.Field("SOURCEKES"), t.Field("SOURCEKVS"),
      t.Field("SOURCEKCS"), t.Field("SOURCEKFS"),  t.Field("SOURCEFAC"), t.Field("SURCMNSTP"), t.Field("SURFINSUR"),
      t.Field("SURFINTYP"), t.Field("DIRECTION"),  t.Field("SUMMA"),     t.Field("NOTE"),      t.Field("PROGINDEX"),
      t.Field("RECORDIND"), t.Field("PROMISE"),    t.Field("ERROR"),
  };
}

}  // namespace paytrans
