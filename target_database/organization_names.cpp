/*
 * Finds a display name for each INN asked about by reading ORGANIZATION once, either joined to the
 * wanted keys or whole. INNs from the caller and from the table pass through the same key
 * function, so filtering, grouping and the final lookup agree. The result is keyed by the caller's
 * spelling, so two spellings of one key both get the name.
 */
#include "target_database/organization_names.h"

#include <set>

#include "base/code_page.h"
#include "base/utf8.h"
#include "target_database/catalog_queries.h"
#include "target_database/compared_text.h"

namespace paytrans {

namespace {

constexpr std::size_t kInnsPicked = 256;

// The INN as the engine compares it.
std::string InnKey(const std::string& inn) {
  return std::string(WithoutTrailingBlanks(Utf8Prefix(inn, kOrganizationTextLength)));
}

// The first organization, in ID order (an empty ID first), of each INN.
struct FirstOrganization {
  Value id;
  std::string name;
};

bool ComesBefore(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
  return a.ToFloat() < b.ToFloat();
}

}  // namespace

std::map<std::string, std::string> OrganizationNames(TargetReader& target, const std::vector<std::string>& inns) {
  std::set<std::string> keys;
  for (const std::string& inn : inns) {
    std::string key = InnKey(inn);
    // A key outside Windows-1251 must stay out of the parameters, because binding it would fail
    // the whole query.
    if (!key.empty() && EncodeFromUtf8(key, CodePage::kWindows1251)) keys.insert(std::move(key));
  }
  if (keys.empty() || !ColumnType(target, "ORGANIZATION", "NAME")) return {};

  std::map<std::string, FirstOrganization> found;
  const auto keep = [&](const std::vector<Value>& row) {
    if (row[1].IsNull() || row[2].IsNull()) return true;
    const std::string key = InnKey(EngineText(row[1]));
    if (keys.count(key) == 0) return true;
    const auto [it, isNew] = found.try_emplace(key);
    // Neither query orders its rows, so the lowest ID is kept as they arrive: IDs 7, 3, 5 leave 3.
    if (isNew || ComesBefore(row[0], it->second.id))
      it->second = {row[0], std::string(WithoutTrailingBlanks(EngineText(row[2])))};
    return true;
  };
  const auto innType = ColumnType(target, "ORGANIZATION", "INN");
  if (innType && IsTextType(innType->first) && keys.size() <= kInnsPicked) {
    const std::vector<Value> params(keys.begin(), keys.end());
    target
        .Statement("SELECT o.ID, o.INN, o.NAME FROM ORGANIZATION o JOIN " +
                   KeysTable(params.size(), "VARCHAR(" + std::to_string(kOrganizationTextLength) + ")") +
                   " k ON k.ID = o.INN")
        .ForEachRow(params, keep);
  } else {
    target.Statement("SELECT ID, INN, NAME FROM ORGANIZATION").ForEachRow({}, keep);
  }

  std::map<std::string, std::string> names;
  for (const std::string& inn : inns) {
    const auto it = found.find(InnKey(inn));
    // A blank name on the first organization yields no entry, even where a later one with that INN
    // has a name.
    if (it != found.end() && !it->second.name.empty()) names[inn] = it->second.name;
  }
  return names;
}

}  // namespace paytrans
