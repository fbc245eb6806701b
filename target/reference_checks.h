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

  // What a facial account gives the lines charged to it.
  struct FacialAccount {
    std::uint16_t finType;  // FACIALACCCLS column 7, cut to its low 16 bits
    std::uint32_t steward;  // FACIALACCCLS column 15, cut to its low 32 bits
  };

  // The FACIALACCCLS row with this ID, its columns at positions 7 and 15
  // (counted from 0 in the table's column order) read as integers; nullopt
  // when there is no such row. An empty column throws Failure ("Invalid
  // variant type conversion").
  std::optional<FacialAccount> FindFacialAccount(double facialId);

  // The ID of the account whose NAME equals `accountNumber` (exact, letter
  // case counts) held by an organization whose INN equals `inn`; both texts
  // are cut to their first 20 characters and bound as values. The first
  // organization in ID order that holds one wins; nullopt when none does.
  std::optional<std::uint32_t> FindOrgAccount(const std::string& inn, const std::string& accountNumber);

  // Whether the classifier table has a row with this code as its ID.
  bool KvrExists(std::uint16_t code);
  bool KesrExists(std::uint16_t code);
  bool KvsrExists(std::uint16_t code);
  bool KcsrExists(std::int32_t code);
  bool KfsrExists(std::uint16_t code);

 private:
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
