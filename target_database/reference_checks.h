#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/message.h"
#include "target_database/target_reader.h"

namespace paytrans {

// The lookups that validation makes in the target database's reference
// tables. Each table is read once, on its first lookup, in one pass over the
// columns the checks need, from the run's snapshot; every answer then comes
// from memory. So the cost of the checks does not depend on the target's
// indexes, and the number of queries does not grow with the exchange's
// distinct keys. Two things keep a huge ORGACCOUNT fast for a small
// exchange: where an index on ORGACCOUNT.NAME exists, the first
// kKeysAskedOneByOne account keys are looked up one query each before the
// tables are read; and once the INNs to be asked about are known
// (ExpectInns), only their organizations are kept, and when they are few the
// engine picks them and their accounts out of the tables, one pass each. The answers are
// those of a query per key in the snapshot either way.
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
  // when there is no such row. An empty column of the row found throws
  // Failure ("Invalid variant type conversion"); so does a table with fewer
  // than 16 columns ("FACIALACCCLS has N columns; at least 16 are needed.").
  // Only ID and those two columns are read, whatever the other columns hold.
  std::optional<FacialAccount> FindFacialAccount(double facialId);

  // The ID of the account whose NAME equals `accountNumber` (exact, letter
  // case counts, trailing blanks ignored as the engine ignores them) held by
  // an organization whose INN equals `inn`; both texts are cut to their
  // first 20 characters. The first organization in ID order that holds one
  // wins, and its lowest account ID; nullopt when none does. A text that
  // Windows-1251 cannot represent throws Failure, as binding it would.
  std::optional<std::uint32_t> FindOrgAccount(const std::string& inn, const std::string& accountNumber);

  // The INNs that FindOrgAccount will be asked about (texts as it takes
  // them). Accounts of organizations with other INNs are then not read. A
  // later question about an INN not named here is still answered right: the
  // tables are then read again, whole.
  void ExpectInns(const std::vector<std::string>& inns);

  // Account keys looked up one query each, where an index allows, before
  // ORGANIZATION and ORGACCOUNT are read.
  static constexpr std::size_t kKeysAskedOneByOne = 256;

  // Up to this many expected INNs, and then organizations, the engine picks
  // them out of ORGANIZATION and their accounts out of ORGACCOUNT (one pass
  // each, whatever the indexes); past it, the whole table is read.
  static constexpr std::size_t kKeysPicked = 256;

  // Whether the classifier table has a row with this code as its ID.
  bool KvrExists(std::uint16_t code);
  bool KesrExists(std::uint16_t code);
  bool KvsrExists(std::uint16_t code);
  bool KcsrExists(std::int32_t code);
  bool KfsrExists(std::uint16_t code);

 private:
  // A facial account as read: its values, or the failure its lookup throws.
  struct FacialEntry {
    FacialAccount account{};
    std::int32_t failure = -1;  // index into facialFailures_, or -1
  };
  // An account holder: the organization's and the account's IDs.
  struct Holder {
    double organizationId = 0;
    Value accountId;
  };
  enum Classifier { kKvr, kKesr, kKvsr, kKcsr, kKfsr, kClassifiers };

  void LoadFacialAccounts();
  void LoadOrgAccounts();
  std::unordered_multimap<double, std::string> ReadOrganizations();
  void ReadAllAccounts(const std::unordered_multimap<double, std::string>& inns);
  bool PickAccounts(const std::unordered_multimap<double, std::string>& inns);
  void AddAccount(const std::vector<Value>& row, const std::unordered_multimap<double, std::string>& inns);
  bool InnExpected(std::string_view inn) const;
  bool CodeExists(Classifier classifier, std::int64_t code);
  bool AccountNameIndexed();
  std::optional<std::uint32_t> QueryOrgAccount(const std::string& inn, const std::string& accountNumber);

  TargetReader& target_;

  bool facialLoaded_ = false;
  std::unordered_map<double, FacialEntry> facialAccounts_;
  std::vector<Message> facialFailures_;

  bool orgLoaded_ = false;
  std::optional<bool> accountNameIndexed_;
  std::unordered_map<std::string, std::optional<std::uint32_t>> askedOneByOne_;  // by HolderKey
  // The INNs expected, without trailing blanks; none: every INN may be asked.
  std::optional<std::unordered_set<std::string>> expectedInns_;
  // By HolderKey of the INN and the account NAME.
  std::unordered_map<std::string, Holder> holders_;

  bool codesLoaded_[kClassifiers] = {};
  std::unordered_set<double> codes_[kClassifiers];
};

}  // namespace paytrans
