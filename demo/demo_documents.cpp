/*
 * Builds demo rows as lists of field names and values, which With can alter before they go into a
 * table. A line is tied to its header by number: RECORDIND holds the header's ID.
 */
#include "demo/demo_documents.h"

namespace paytrans::demo {

namespace {

constexpr double kDocumentDate = 46370;  // 14 December 2026, in days since 30 December 1899

}  // namespace

Fields OrdinaryHeader(int id, int docNumber, double summa, const char* note) {
  return {{"ID", id},
          {"DOCNUMBER", docNumber},
          {"DOCUMENTD", kDocumentDate},
          {"SUMMA", summa},
          {"SOURCEACC", "40101810800000010041"},
          {"SOURCEFACI", 100},
          {"INNKAZNA", "7701000001"},
          {"INNPOLUCH", "7702000002"},
          {"RS", "40702810900000000001"},
          {"PROGINDEX", 1},
          {"NOTE", note},
          {"PAYDATE", kDocumentDate + 1},
          {"PAYPRIOR", 5},
          {"NDS", "НДС не облагается"}};
}

Fields Line(int id, int header, double summa, const char* note) {
  return {{"ID", id},         {"SOURCEFACI", 100},    {"SOURCEKVR", 244}, {"SOURCEKES", 226},
          {"SOURCEKVS", 801}, {"SOURCEKCS", 4219900}, {"SOURCEKFS", 702}, {"DIRECTION", 1},
          {"SUMMA", summa},   {"NOTE", note},         {"PROGINDEX", 1},   {"RECORDIND", header}};
}

// Works on its own copy, so the caller's list stays as it was and calls can be nested; only the
// first entry of that name is changed.
Fields With(Fields fields, const std::string& name, Value value) {
  for (auto& [field, old] : fields) {
    if (field == name) {
      old = std::move(value);
      return fields;
    }
  }
  fields.emplace_back(name, std::move(value));
  return fields;
}

}  // namespace paytrans::demo
