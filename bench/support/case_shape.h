#pragma once

#include <cstdint>
#include <string>

namespace paytrans::bench {

// How big a benchmark case is. The reference tables keep their size at every
// scale; only the exchange rows grow with it.
struct CaseSize {
  int organizations = 5000;         // the first kTreasuries of them are treasuries
  int accountsPerOrganization = 4;  // ORGACCOUNT rows per organization
  int facialAccounts = 10000;       // FACIALACCCLS
  int codesPerClassifier = 1000;    // KVR, KESR, KVSR, KCSR and KFSR each
  int existingHeaders = 2000;       // FACIALFINCAPTION rows already there
  int existingLinesPerHeader = 5;   // FACIALFINDETAIL rows for each of them
  int headersPerScale = 20000;      // caption.DBF rows at scale 1
  int linesPerHeader = 5;           // detail.DBF rows for each header
  // The target as a customer's database may be: primary keys and nothing
  // else (no index on ORGANIZATION.INN, ORGACCOUNT.NAME, ...).
  bool primaryKeysOnly = false;
};

// The production-like case: 20,000 headers and 100,000 lines per scale.
CaseSize FullSize();
// The case CTest runs: 500 headers and 2,500 lines per scale, reference
// tables a tenth of the full size.
CaseSize SmallSize();
// A reference table far larger than the exchange: 1,000,000 ORGACCOUNT rows
// (250,000 organizations) against 100 documents; `small` makes it 20,000
// rows against 20 documents.
CaseSize LargeReferenceSize(bool small);

// Organizations 0 .. kTreasuries - 1 hold treasury accounts (40101...);
// the others hold the recipients' settlement accounts (40702...).
inline constexpr int kTreasuries = 10;

// The keys the case's rows are made of, for the `index`-th row of each kind,
// counted from 0. IDs start above the demo's own rows.
std::int32_t OrganizationId(int index);
std::string OrganizationInn(int index);
std::int32_t AccountId(const CaseSize& size, int organization, int account);
// 20 characters: 40101810 for treasuries, 40702810 otherwise, then 12 digits.
std::string AccountNumber(const CaseSize& size, int organization, int account);
std::int32_t FacialAccountId(int index);
// KVR, KESR, KVSR and KFSR codes fit 16 bits; KCSR codes are wider.
std::int32_t ShortCode(int index);
std::int32_t KcsrCode(int index);

// Keys that no reference row has.
inline constexpr std::int32_t kMissingFacialAccount = 999999;
inline constexpr const char* kMissingInn = "7999999999";
inline constexpr const char* kMissingAccount = "40101810999999999999";
inline constexpr std::int32_t kMissingShortCode = 9999;
inline constexpr std::int32_t kMissingKcsr = 9999999;

}  // namespace paytrans::bench
