#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "target/target_reader.h"

namespace paytrans {

// The lookups that validation makes in the target database's reference
// tables. Every lookup reads the run's snapshot through a statement prepared
// once; an answer is remembered for the rest of the run, which gives the
// same result as asking again, since the snapshot does not change.
class ReferenceChecks {
 public:
  // The reader must outlive the checks.
  explicit ReferenceChecks(TargetReader& target);

  // Whether FACIALACCCLS has a row with this ID. When it has, the row's
  // column at position 7 (counted from 0 in the table's column order) read as
  // an integer goes, cut to its low 16 bits, into `accountFinType`, and the
  // column at position 15 into `accountSteward`; when not, both keep their
  // values. An empty column throws Failure ("Invalid variant type
  // conversion").
  bool FindFacialAccount(double facialId, std::uint16_t& accountFinType, std::uint32_t& accountSteward);

  // Whether an organization whose INN equals `inn` holds an account whose
  // NAME equals `accountNumber` (exact, letter case counts); both texts are
  // cut to their first 20 characters and bound as values. The first
  // organization in ID order that holds one wins; its account's ID goes into
  // `accountId`, which is untouched when nothing is found.
  bool FindOrgAccount(const std::string& inn, const std::string& accountNumber, std::uint32_t& accountId);

  // Whether the classifier table has a row with this code as its ID.
  bool KvrExists(std::uint16_t code);
  bool KesrExists(std::uint16_t code);
  bool KvsrExists(std::uint16_t code);
  bool KcsrExists(std::int32_t code);
  bool KfsrExists(std::uint16_t code);

 private:
  struct FacialAccount {
    std::uint16_t finType;
    std::uint32_t steward;
  };

  bool CodeExists(const char* table, std::int64_t code);

  TargetReader& target_;
  std::unordered_map<double, std::optional<FacialAccount>> facialAccounts_;
  std::map<std::pair<std::string, std::string>, std::optional<std::uint32_t>> orgAccounts_;
  // By table name (one of the program's own literals) and code.
  struct CodeKey {
    const char* table;
    std::int64_t code;
    bool operator==(const CodeKey&) const = default;
  };
  struct CodeKeyHash {
    std::size_t operator()(const CodeKey& key) const noexcept {
      return std::hash<const void*>()(key.table) ^ std::hash<std::int64_t>()(key.code);
    }
  };
  std::unordered_map<CodeKey, bool, CodeKeyHash> codes_;
};

}  // namespace paytrans
