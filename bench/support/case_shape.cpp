/*
 * Gives the sizes of the benchmark cases and the keys of their rows. Each key is computed from the
 * row's index alone, or with the CaseSize, so rows of different tables can refer to each other
 * without a shared list.
 */
#include "bench/support/case_shape.h"

#include <cstdio>

namespace paytrans::bench {

namespace {

constexpr int kFirstId = 1001;  // above every ID of demo/demo_rows.sql

}  // namespace

CaseSize FullSize() { return CaseSize{}; }

CaseSize SmallSize() {
  CaseSize size;
  size.organizations = 500;
  size.facialAccounts = 1000;
  size.codesPerClassifier = 100;
  size.existingHeaders = 200;
  size.headersPerScale = 500;
  return size;
}

CaseSize LargeReferenceSize(bool small) {
  CaseSize size = small ? SmallSize() : FullSize();
  size.organizations = small ? 5000 : 250000;
  size.headersPerScale = small ? 20 : 100;
  return size;
}

std::int32_t OrganizationId(int index) { return kFirstId + index; }

std::string OrganizationInn(int index) { return std::to_string(7800000000LL + index); }

std::int32_t AccountId(const CaseSize& size, int organization, int account) {
  // Accounts are numbered on through the organizations: with 4 each, account 1 of organization 2
  // is number 9 and gets ID 1010. `account` must stay below accountsPerOrganization, or two
  // organizations would share an ID.
  return kFirstId + organization * size.accountsPerOrganization + account;
}

std::string AccountNumber(const CaseSize& size, int organization, int account) {
  // Twelve digits and the terminating zero.
  char digits[13];
  std::snprintf(digits, sizeof digits, "%012d", organization * size.accountsPerOrganization + account);
  return std::string(organization < kTreasuries ? "40101810" : "40702810") + digits;
}

std::int32_t FacialAccountId(int index) { return kFirstId + index; }

// Index 7998 would give 9999, which is kMissingShortCode, so a classifier must have fewer rows
// than that.
std::int32_t ShortCode(int index) { return 2001 + index; }

std::int32_t KcsrCode(int index) { return 5000001 + index; }

}  // namespace paytrans::bench
