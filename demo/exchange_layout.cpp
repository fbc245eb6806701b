/*
 * Holds the column lists of the two exchange tables. Each is built on the first call and handed
 * out by reference, so callers share one list that lives until the program ends.
 */
#include "demo/exchange_layout.h"

namespace paytrans::demo {

namespace {
constexpr auto C = DbfFieldType::kCharacter;
constexpr auto N = DbfFieldType::kNumeric;
}  // namespace

// An entry gives name, type, width and, where needed, decimals: SUMMA is 15 wide with 2 decimals.
// Names have at most ten characters, the dBase limit.
const std::vector<DbfFieldSpec>& CaptionLayout() {
  static const std::vector<DbfFieldSpec> layout = {
      {"ID", N, 10},         {"DOCNUMBER", N, 10}, {"DOCUMENTD", N, 12, 4}, {"SUMMA", N, 15, 2}, {"SOURCEACC", C, 20},
      {"SOURCEFACI", N, 10}, {"INNKAZNA", C, 20},  {"INNPOLUCH", C, 20},    {"RS", C, 20},       {"PROGINDEX", N, 6},
      {"NOTE", C, 255},      {"PERIOD", C, 20},    {"TRUSTNUMBE", N, 10},   {"ERROR", C, 255},   {"PAYDATE", N, 12, 4},
      {"PAYPRIOR", N, 6},    {"NDS", C, 100},      {"TAXNOTE", C, 150},     {"ACCAZNA", N, 10},  {"DESTACCOUN", N, 10},
      {"PAYTYPE", N, 6},     {"OPERATYPE", N, 6},  {"BUHPAY", N, 10},
  };
  return layout;
}

// ERROR is 244 wide here but 255 in caption.DBF, so a text that fits there may not fit here.
const std::vector<DbfFieldSpec>& DetailLayout() {
  static const std::vector<DbfFieldSpec> layout = {
      {"ID", N, 10},        {"SOURCEFACI", N, 10}, {"SOURCEKVR", N, 6},  {"SOURCEKES", N, 6},  {"SOURCEKVS", N, 6},
      {"SOURCEKCS", N, 10}, {"SOURCEKFS", N, 6},   {"SURCSBKES", N, 10}, {"SOURCEFAC", N, 10}, {"SURCMNSTP", N, 10},
      {"SURFINSUR", N, 6},  {"SURFINTYP", N, 6},   {"DIRECTION", N, 6},  {"SUMMA", N, 15, 2},  {"PAYSYMBOL", N, 6},
      {"NOTE", C, 255},     {"PROGINDEX", N, 6},   {"RECORDIND", N, 10}, {"PROMISE", N, 10},   {"ERROR", C, 244},
  };
  return layout;
}

}  // namespace paytrans::demo
