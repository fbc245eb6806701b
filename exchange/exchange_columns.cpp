/*
 * Looks up the position of each field the program uses, so that later reads go by index instead of
 * by name. Both Resolve functions check while they look up: a field read as a number must also
 * have a numeric type, while a text field need only exist. A table that fails yields no columns at
 * all.
 */
#include "exchange/exchange_columns.h"

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kNotANumberField =
    PAYTRANS_TEXT("%1: field %2 is of type %3, but paytrans reads a number from it: it must be of type N or F");

// A field the run reads as a number. A number kept in a C field would be
// read as a text: a text ID matches no header and names none, so its
// document would be taken apart.
std::size_t NumberField(const DbfTable& table, std::string_view name) {
  // A missing field fails here, before its type is looked at.
  const std::size_t index = table.Field(name);
  const DbfField& field = table.Fields()[index];
  // The enum's value is the type's letter, which the message shows through a cast to char.
  if (field.type != DbfFieldType::kNumeric && field.type != DbfFieldType::kFloat)
    throw Failure(Message::Of(kNotANumberField, table.Path().filename(), field.name,
                              std::string(1, static_cast<char>(field.type))));
  return index;
}

}  // namespace

CaptionColumns CaptionColumns::Resolve(const DbfTable& table) {
  const auto number = [&](std::string_view name) { return NumberField(table, name); };
  // The values fill the struct by position, so this order must match the member declaration. All
  // members are of one type: a swapped pair would compile and read the wrong columns. Braced
  // values are evaluated in the order written, which decides the field a failure names first.
  return CaptionColumns{
      number("ID"),
      number("DOCNUMBER"),
      number("DOCUMENTD"),
      number("SUMMA"),
      table.Field("SOURCEACC"),
      number("SOURCEFACI"),
      table.Field("INNKAZNA"),
      table.Field("INNPOLUCH"),
      table.Field("RS"),
      number("PROGINDEX"),
      table.Field("NOTE"),
      table.Field("PERIOD"),
      number("TRUSTNUMBE"),
      table.Field("ERROR"),
      number("PAYDATE"),
      number("PAYPRIOR"),
      table.Field("NDS"),
      table.Field("TAXNOTE"),
      number("ACCAZNA"),
      number("DESTACCOUN"),
      number("PAYTYPE"),
      number("OPERATYPE"),
      number("BUHPAY"),
  };
}

DetailColumns DetailColumns::Resolve(const DbfTable& table) {
  const auto number = [&](std::string_view name) { return NumberField(table, name); };
  // Filled by position too, reading across each row and then down.
  return DetailColumns{
      number("ID"),        number("SOURCEFACI"), number("SOURCEKVR"),  number("SOURCEKES"), number("SOURCEKVS"),
      number("SOURCEKCS"), number("SOURCEKFS"),  number("SOURCEFAC"),  number("SURCMNSTP"), number("SURFINSUR"),
      number("SURFINTYP"), number("DIRECTION"),  number("SUMMA"),      table.Field("NOTE"), number("PROGINDEX"),
      number("RECORDIND"), number("PROMISE"),    table.Field("ERROR"),
  };
}

}  // namespace paytrans
