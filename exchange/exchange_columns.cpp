#include "exchange/exchange_columns.h"

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kNotANumberField =
    PAYTRANS_TEXT("%1: field %2 is of type %3, but paytrans reads a number from it: it must be of type N or F");

// A field the run reads as a number. A number kept in a C field would be
// read as a text: a text ID matches no header and names none, so its
// document would be taken apart.
std::size_t NumberField(const DbfTable& t, std::string_view name) {
  const std::size_t index = t.Field(name);
  const DbfField& field = t.Fields()[index];
  if (field.type != DbfFieldType::kNumeric && field.type != DbfFieldType::kFloat)
    throw Failure(Message::Of(kNotANumberField, t.Path().filename().string(), field.name,
                              std::string(1, static_cast<char>(field.type))));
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
