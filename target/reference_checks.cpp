/*
 * Answers questions about reference rows from memory where it can and from the target database
 * otherwise. The lookups share one pattern: try_emplace puts an empty answer under the key, and
 * only a key that was new leads to a query, which fills the answer in if a row comes back. A row
 * that was not found is therefore remembered too, and is not asked for again.
 */
#include "target/reference_checks.h"

#include "base/failure.h"
#include "base/utf8.h"

namespace paytrans {

namespace {

// Positions counted from 0 in the column order that SELECT * gives, so a change to the order of
// the table's columns changes what is read.
constexpr std::size_t kFinTypeColumn = 7;
constexpr std::size_t kStewardColumn = 15;
constexpr std::size_t kOrgTextLength = 20;

}  // namespace

ReferenceChecks::ReferenceChecks(TargetReader& target) : target_(target) {}

std::optional<ReferenceChecks::FacialAccount> ReferenceChecks::FindFacialAccount(double facialId) {
  auto [it, isNew] = facialAccounts_.try_emplace(facialId);
  if (isNew) {
    auto row = target_.Statement("SELECT * FROM FACIALACCCLS WHERE ID = CAST(? AS DOUBLE PRECISION) ORDER BY ID ROWS 1")
                   .FetchFirst({Value(facialId)});
    if (row) {
      // Position 15 is the highest one read, so 16 columns are the fewest that will do.
      if (row->size() <= kStewardColumn)
        throw Failure("FACIALACCCLS has " + std::to_string(row->size()) + " columns; at least 16 are needed.");
      it->second = FacialAccount{static_cast<std::uint16_t>(row->at(kFinTypeColumn).ToInteger()),
                                 static_cast<std::uint32_t>(row->at(kStewardColumn).ToInteger())};
    }
  }
  return it->second;
}

std::optional<std::uint32_t> ReferenceChecks::FindOrgAccount(const std::string& inn,
                                                             const std::string& accountNumber) {
  // The cut texts serve both as key and as parameters: inputs that differ only after the 20th
  // character share one answer, and the values fit the VARCHAR(20) casts.
  auto key = std::make_pair(Utf8Prefix(inn, kOrgTextLength), Utf8Prefix(accountNumber, kOrgTextLength));
  auto [it, isNew] = orgAccounts_.try_emplace(key);
  if (isNew) {
    auto row = target_
                   .Statement(
                       "SELECT a.ID FROM ORGANIZATION o JOIN ORGACCOUNT a ON a.ORGANIZATION = o.ID "
                       "WHERE o.INN = CAST(? AS VARCHAR(20)) AND a.NAME = CAST(? AS VARCHAR(20)) "
                       "ORDER BY o.ID, a.ID ROWS 1")
                   .FetchFirst({Value(key.first), Value(key.second)});
    if (row) it->second = static_cast<std::uint32_t>(row->at(0).ToInteger());
  }
  return it->second;
}

bool ReferenceChecks::CodeExists(const char* table, std::int64_t code) {
  // CodeKey compares the table by address, not by its letters, so callers pass a literal that
  // outlives the map. The same name at a second address would only cost one more query.
  auto [it, isNew] = codes_.try_emplace(CodeKey{table, code}, false);
  if (isNew)
    it->second = target_.Statement(std::string("SELECT 1 FROM ") + table + " WHERE ID = CAST(? AS BIGINT) ROWS 1")
                     .FetchFirst({Value(code)})
                     .has_value();
  return it->second;
}

bool ReferenceChecks::KvrExists(std::uint16_t code) { return CodeExists("KVR", code); }
bool ReferenceChecks::KesrExists(std::uint16_t code) { return CodeExists("KESR", code); }
bool ReferenceChecks::KvsrExists(std::uint16_t code) { return CodeExists("KVSR", code); }
bool ReferenceChecks::KcsrExists(std::int32_t code) { return CodeExists("KCSR", code); }
bool ReferenceChecks::KfsrExists(std::uint16_t code) { return CodeExists("KFSR", code); }

}  // namespace paytrans
