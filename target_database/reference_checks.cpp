#include "target_database/reference_checks.h"

#include <cmath>

#include "base/code_page.h"
#include "base/failure.h"
#include "base/utf8.h"
#include "target_database/catalog_queries.h"
#include "target_database/compared_text.h"
#include "target_database/insert_text.h"

namespace paytrans {

namespace {

constexpr std::size_t kFinTypeColumn = 7;
constexpr std::size_t kStewardColumn = 15;

const char* const kClassifierTables[] = {"KVR", "KESR", "KVSR", "KCSR", "KFSR"};

// One key for a pair of texts, unambiguous whatever bytes they hold.
std::string HolderKey(std::string_view inn, std::string_view accountNumber) {
  const std::string_view a = WithoutTrailingBlanks(inn);
  const std::string_view b = WithoutTrailingBlanks(accountNumber);
  std::string key = std::to_string(a.size());
  key += ':';
  key += a;
  key += b;
  return key;
}

// Whether account `a` of organization `organizationA` comes before account
// `b` of `organizationB` in the order of "ORDER BY o.ID, a.ID", where an
// empty ID comes first.
bool HolderBefore(double organizationA, const Value& a, double organizationB, const Value& b) {
  if (organizationA != organizationB) return organizationA < organizationB;
  if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
  return a.ToFloat() < b.ToFloat();
}

std::vector<std::string> ColumnNames(TargetReader& target, const std::string& table) {
  std::vector<std::string> names;
  target
      .Statement(
          "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = CAST(? AS VARCHAR(63)) "
          "ORDER BY RDB$FIELD_POSITION")
      .ForEachRow({Value(table)}, [&](const std::vector<Value>& row) {
        names.push_back(row.at(0).ToText());
        return true;
      });
  return names;
}

// The INN an organization row or a question is compared by: trailing blanks
// never decide an equality.
std::string InnKey(std::string_view inn) { return std::string(WithoutTrailingBlanks(inn)); }

constexpr const char* kConversionInTarget = PAYTRANS_TEXT("%1: %2, ID %3, column %4");
constexpr const char* kTooFewColumns = PAYTRANS_TEXT("%1 has %2 columns; at least 16 are needed.");
constexpr const char* kAccountIdConversion =
    PAYTRANS_TEXT("%1: ORGACCOUNT, the account \"%2\" of INN \"%3\", column ID");

// An account's ID as the run keeps it; an ID that is no number names the account.
std::uint32_t AccountId(const Value& id, const std::string& inn, const std::string& accountNumber) {
  try {
    return static_cast<std::uint32_t>(id.ToInteger());
  } catch (const Failure& conversion) {
    throw Failure(Message::Of(kAccountIdConversion, conversion.Text(), accountNumber, inn));
  }
}

}  // namespace

ReferenceChecks::ReferenceChecks(TargetReader& target) : target_(target) {}

// Only ID and the two columns wanted are read: a column the program cannot
// read (a BLOB, say) elsewhere in the table stays out of the way.
void ReferenceChecks::LoadFacialAccounts() {
  facialLoaded_ = true;
  const std::vector<std::string> columns = ColumnNames(target_, "FACIALACCCLS");
  if (columns.size() <= kStewardColumn) {
    facialFailures_.push_back(Message::Of(kTooFewColumns, "FACIALACCCLS", columns.size()));
    target_.Statement("SELECT ID FROM FACIALACCCLS").ForEachRow({}, [&](const std::vector<Value>& row) {
      if (!row[0].IsNull()) facialAccounts_.try_emplace(row[0].ToFloat(), FacialEntry{{}, 0});
      return true;
    });
    return;
  }
  const std::string sql = "SELECT ID, " + QuotedIdentifier(columns[kFinTypeColumn]) + ", " +
                          QuotedIdentifier(columns[kStewardColumn]) + " FROM FACIALACCCLS";
  target_.Statement(sql).ForEachRow({}, [&](const std::vector<Value>& row) {
    if (row[0].IsNull()) return true;
    auto [it, isNew] = facialAccounts_.try_emplace(row[0].ToFloat());
    if (!isNew) return true;  // the first row of an ID answers, as "ROWS 1" would
    std::size_t column = kFinTypeColumn;
    try {
      it->second.account.finType = static_cast<std::uint16_t>(row[1].ToInteger());
      column = kStewardColumn;
      it->second.account.steward = static_cast<std::uint32_t>(row[2].ToInteger());
    } catch (const Failure& failure) {
      it->second.failure = static_cast<std::int32_t>(facialFailures_.size());
      facialFailures_.push_back(
          Message::Of(kConversionInTarget, failure.Text(), "FACIALACCCLS", row[0].ToText(), columns[column]));
    }
    return true;
  });
}

std::optional<ReferenceChecks::FacialAccount> ReferenceChecks::FindFacialAccount(double facialId) {
  if (!facialLoaded_) LoadFacialAccounts();
  const auto found = facialAccounts_.find(facialId);
  if (found == facialAccounts_.end()) return std::nullopt;
  if (found->second.failure >= 0) throw Failure(facialFailures_[static_cast<std::size_t>(found->second.failure)]);
  return found->second.account;
}

void ReferenceChecks::ExpectInns(const std::vector<std::string>& inns) {
  expectedInns_.emplace();
  for (const std::string& inn : inns) {
    std::string key = InnKey(Utf8Prefix(inn, kOrganizationTextLength));
    // Asking about such an INN fails before the tables are read.
    if (EncodeFromUtf8(key, CodePage::kWindows1251)) expectedInns_->insert(std::move(key));
  }
}

bool ReferenceChecks::InnExpected(std::string_view inn) const {
  return !expectedInns_ || expectedInns_->count(InnKey(inn)) != 0;
}

// Passes, one per table, joined here: an organization may have any number of
// accounts, and the engine needs no index for either pass.
void ReferenceChecks::LoadOrgAccounts() {
  orgLoaded_ = true;
  holders_.clear();
  const std::unordered_multimap<double, std::string> inns = ReadOrganizations();
  if (inns.empty()) return;
  if (!expectedInns_ || !PickAccounts(inns)) ReadAllAccounts(inns);
}

// The organizations whose INN may be asked about: ID to INN. When the INNs
// expected are few and ORGANIZATION.INN is a text, the engine picks them out
// by hashing; its equality of texts holds wherever the bytes are equal, so
// the rows it gives include every row kept here.
std::unordered_multimap<double, std::string> ReferenceChecks::ReadOrganizations() {
  std::unordered_multimap<double, std::string> inns;
  const auto keep = [&](const std::vector<Value>& row) {
    if (row[0].IsNull() || row[1].IsNull()) return true;
    std::string inn = EngineText(row[1]);
    if (InnExpected(inn)) inns.emplace(row[0].ToFloat(), std::move(inn));
    return true;
  };
  const auto type = ColumnType(target_, "ORGANIZATION", "INN");
  const bool innIsText = type && IsTextType(type->first);
  if (expectedInns_ && innIsText && expectedInns_->size() <= kKeysPicked) {
    if (expectedInns_->empty()) return inns;
    const std::vector<Value> keys(expectedInns_->begin(), expectedInns_->end());
    target_
        .Statement("SELECT o.ID, o.INN FROM ORGANIZATION o JOIN " +
                   KeysTable(keys.size(), "VARCHAR(" + std::to_string(kOrganizationTextLength) + ")") +
                   " k ON k.ID = o.INN")
        .ForEachRow(keys, keep);
  } else {
    target_.Statement("SELECT ID, INN FROM ORGANIZATION").ForEachRow({}, keep);
  }
  return inns;
}

void ReferenceChecks::ReadAllAccounts(const std::unordered_multimap<double, std::string>& inns) {
  target_.Statement("SELECT ID, ORGANIZATION, NAME FROM ORGACCOUNT").ForEachRow({}, [&](const std::vector<Value>& row) {
    AddAccount(row, inns);
    return true;
  });
}

// The engine joins ORGACCOUNT with a derived table of the organizations'
// IDs, typed as ORGACCOUNT.ORGANIZATION is, by hashing: one pass over
// ORGACCOUNT, and only the accounts wanted cross to the program. Done only
// where that column holds whole numbers, so that the IDs compare exactly;
// false when not done.
bool ReferenceChecks::PickAccounts(const std::unordered_multimap<double, std::string>& inns) {
  if (inns.size() > kKeysPicked) return false;
  const auto type = ColumnType(target_, "ORGACCOUNT", "ORGANIZATION");
  if (!type || type->second != 0) return false;
  double lowest = 0;
  double highest = 0;
  switch (type->first) {
    case 7:  // SMALLINT
      lowest = -32768.0;
      highest = 32767.0;
      break;
    case 8:  // INTEGER
      lowest = -2147483648.0;
      highest = 2147483647.0;
      break;
    case 16:  // BIGINT; the IDs the program reads as doubles stay within 2^53
      lowest = -9007199254740992.0;
      highest = 9007199254740992.0;
      break;
    default:
      return false;
  }
  // An ID that is not a whole number in the column's range equals no value
  // of the column.
  std::vector<Value> ids;
  std::unordered_set<double> seen;
  for (const auto& [id, inn] : inns)
    if (std::trunc(id) == id && id >= lowest && id <= highest && seen.insert(id).second)
      ids.emplace_back(static_cast<std::int64_t>(id));
  if (ids.empty()) return true;
  target_
      .Statement("SELECT a.ID, a.ORGANIZATION, a.NAME FROM ORGACCOUNT a JOIN " +
                 KeysTable(ids.size(), "TYPE OF COLUMN ORGACCOUNT.ORGANIZATION") + " k ON k.ID = a.ORGANIZATION")
      .ForEachRow(ids, [&](const std::vector<Value>& row) {
        AddAccount(row, inns);
        return true;
      });
  return true;
}

// An ORGACCOUNT row (ID, ORGANIZATION, NAME): the holder of its key when it
// comes first in the order of "ORDER BY o.ID, a.ID".
void ReferenceChecks::AddAccount(const std::vector<Value>& row,
                                 const std::unordered_multimap<double, std::string>& inns) {
  if (row[1].IsNull() || row[2].IsNull()) return;
  const double organizationId = row[1].ToFloat();
  const auto [first, last] = inns.equal_range(organizationId);
  if (first == last) return;
  const std::string name = EngineText(row[2]);
  for (auto it = first; it != last; ++it) {
    auto [holder, isNew] = holders_.try_emplace(HolderKey(it->second, name));
    if (isNew || HolderBefore(organizationId, row[0], holder->second.organizationId, holder->second.accountId))
      holder->second = Holder{organizationId, row[0]};
  }
}

std::optional<std::uint32_t> ReferenceChecks::FindOrgAccount(const std::string& inn, const std::string& accountNumber) {
  const std::string innKey = Utf8Prefix(inn, kOrganizationTextLength);
  const std::string accountKey = Utf8Prefix(accountNumber, kOrganizationTextLength);
  // Such a text never reaches the engine: binding it fails, with the
  // message that names the parameter.
  if (!EncodeFromUtf8(innKey, CodePage::kWindows1251) || !EncodeFromUtf8(accountKey, CodePage::kWindows1251))
    return QueryOrgAccount(innKey, accountKey);
  const std::string key = HolderKey(innKey, accountKey);
  if (!orgLoaded_) {
    // While few keys have been asked, an indexed query each is far cheaper
    // than reading a large table; past that, one pass over both tables is.
    const auto asked = askedOneByOne_.find(key);
    if (asked != askedOneByOne_.end()) return asked->second;
    if (askedOneByOne_.size() < kKeysAskedOneByOne && AccountNameIndexed())
      return askedOneByOne_.emplace(key, QueryOrgAccount(innKey, accountKey)).first->second;
    askedOneByOne_.clear();
    LoadOrgAccounts();
  }
  if (!InnExpected(innKey)) {
    // Asked about an organization that was left out: read them all.
    expectedInns_.reset();
    LoadOrgAccounts();
  }
  const auto found = holders_.find(key);
  if (found == holders_.end()) return std::nullopt;
  return AccountId(found->second.accountId, innKey, accountKey);
}

// An active index whose first column is NAME lets the engine find an
// account without reading the table.
bool ReferenceChecks::AccountNameIndexed() {
  if (!accountNameIndexed_)
    accountNameIndexed_ =
        target_
            .Statement(
                "SELECT 1 FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                "WHERE i.RDB$RELATION_NAME = 'ORGACCOUNT' AND s.RDB$FIELD_NAME = 'NAME' AND s.RDB$FIELD_POSITION = 0 "
                "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 ROWS 1")
            .FetchFirst({})
            .has_value();
  return *accountNameIndexed_;
}

std::optional<std::uint32_t> ReferenceChecks::QueryOrgAccount(const std::string& inn,
                                                              const std::string& accountNumber) {
  auto row = target_
                 .Statement(
                     "SELECT a.ID FROM ORGANIZATION o JOIN ORGACCOUNT a ON a.ORGANIZATION = o.ID "
                     "WHERE o.INN = CAST(? AS VARCHAR(20)) AND a.NAME = CAST(? AS VARCHAR(20)) "
                     "ORDER BY o.ID, a.ID ROWS 1")
                 .FetchFirst({Value(inn), Value(accountNumber)});
  if (!row) return std::nullopt;
  return AccountId(row->at(0), inn, accountNumber);
}

bool ReferenceChecks::CodeExists(Classifier classifier, std::int64_t code) {
  if (!codesLoaded_[classifier]) {
    codesLoaded_[classifier] = true;
    target_.Statement(std::string("SELECT ID FROM ") + kClassifierTables[classifier])
        .ForEachRow({}, [&](const std::vector<Value>& row) {
          if (!row[0].IsNull()) codes_[classifier].insert(row[0].ToFloat());
          return true;
        });
  }
  return codes_[classifier].count(static_cast<double>(code)) != 0;
}

bool ReferenceChecks::KvrExists(std::uint16_t code) { return CodeExists(kKvr, code); }
bool ReferenceChecks::KesrExists(std::uint16_t code) { return CodeExists(kKesr, code); }
bool ReferenceChecks::KvsrExists(std::uint16_t code) { return CodeExists(kKvsr, code); }
bool ReferenceChecks::KcsrExists(std::int32_t code) { return CodeExists(kKcsr, code); }
bool ReferenceChecks::KfsrExists(std::uint16_t code) { return CodeExists(kKfsr, code); }

}  // namespace paytrans
