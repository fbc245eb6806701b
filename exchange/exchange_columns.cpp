#include "exchange/exchange_columns.h"

#include "base/failure.h"

namespace paytrans {

namespace {

// A field the run reads as a number. A number kept in a C field would be
// read as a text: a text ID matches no header and names none, so its
// document would be taken apart.
std::size_t NumberField(const DbfTable& t, std::string_view name) {
  const std::size_t index = t.Field(name);
  const DbfField& field = t.Fields()[index];
  if (field.type != DbfFieldType::kNumeric && field.type != DbfFieldType::kFloat)
    throw Failure(t.Path().filename().string() + ": field " + field.name + " is of type " +
                  static_cast<char>(field.type) + ", but paytrans reads a number from it: it must be of type N or F");
  return index;
}

}  // namespace

CaptionColumns CaptionColumns::Resolve(const DbfTable& t) {
  const auto n = [&](std::string_view name) { return NumberField(t, name); };
  return CaptionColumns{
      n("ID"),         n("DOCNUMBER"),      n("DOCUMENTD"),       n("SUMMA"),       t.Field("SOURCEACC"),
      n("SOURCEFACI"), t.Field("INNKAZNA"), t.Field("INNPOLUCH"), t.Field("RS"),    n("PROGINDEX"),
      t.Field("NOTE"), t.Field("PERIOD"),   n("TRUSTNUMBE"),      t.Field("ERROR"), n("PAYDATE"),
      n("PAYPRIOR"),   t.Field("NDS"),      t.Field("TAXNOTE"),   n("ACCAZNA"),     n("DESTACCOUN"),
      n("PAYTYPE"),    n("OPERATYPE"),      n("BUHPAY"),
  };
}

DetailColumns DetailColumns::Resolve(const DbfTable& t) {
  const auto n = [&](std::string_view name) { return NumberField(t, name); };
  return DetailColumns{
      n("ID"),        n("SOURCEFACI"), n("SOURCEKVR"), n("SOURCEKES"), n("SOURCEKVS"), n("SOURCEKCS"),
      n("SOURCEKFS"), n("SOURCEFAC"),  n("SURCMNSTP"), n("SURFINSUR"), n("SURFINTYP"), n("DIRECTION"),
      n("SUMMA"),     t.Field("NOTE"), n("PROGINDEX"), n("RECORDIND"), n("PROMISE"),   t.Field("ERROR"),
  };
}

}  // namespace paytrans
