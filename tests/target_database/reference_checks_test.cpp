#include "target_database/reference_checks.h"

#include <gtest/gtest.h>

#include "firebird/fb_connection.h"
#include "firebird/fb_statement.h"
#include "tests/support/failure_of.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using test_support::FailureOf;

// Organizations 1 and 2 share an INN and only the second holds "A1";
// organizations 3 and 4 share another and both hold "B1", the later one
// under the lower account ID.
const char* kOrganizations =
    "INSERT INTO ORGANIZATION (ID, INN) VALUES (1, '111');"
    "INSERT INTO ORGANIZATION (ID, INN) VALUES (2, '111');"
    "INSERT INTO ORGANIZATION (ID, INN) VALUES (3, '222');"
    "INSERT INTO ORGANIZATION (ID, INN) VALUES (4, '222');"
    "INSERT INTO ORGANIZATION (ID, INN) VALUES (5, '12345678901234567890');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (11, 1, 'Z9');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (12, 1, 'C1  ');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (21, 2, 'A1');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (45, 3, 'B1');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (35, 4, 'B1');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (36, 4, 'Счёт');"
    "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (51, 5, '12345678901234567890');"
    "INSERT INTO FACIALACCCLS (ID, FINTYPE, STEWARD) VALUES (100, 70000, 801);"
    "INSERT INTO FACIALACCCLS (ID, FINTYPE, STEWARD) VALUES (101, NULL, 801);";

// The target as the demo schema makes it, with indexes on INN and on the
// account's NAME, and as a customer's database may be: primary keys only.
const char* kWithoutSecondaryIndexes =
    "DROP INDEX IX_ORGANIZATION_INN; DROP INDEX IX_ORGACCOUNT_ORGANIZATION; DROP INDEX IX_ORGACCOUNT_NAME;";

class ReferenceChecksTest : public ::testing::TestWithParam<bool> {
 protected:
  ReferenceChecksTest()
      : database_(paytrans::test_support::CreateTargetDatabase(
            dir_, std::string(kOrganizations) + (GetParam() ? kWithoutSecondaryIndexes : ""))),
        connection_(FbConnection::Open(paytrans::test_support::EmbeddedParams(database_))),
        reader_(*connection_),
        checks_(reader_) {}

  paytrans::test_support::TempDir dir_;
  std::filesystem::path database_;
  std::unique_ptr<FbConnection> connection_;
  TargetReader reader_;
  ReferenceChecks checks_;
};

// Every answer is the same whether the INNs to be asked about were named
// beforehand (the accounts then picked out by the engine), named only in
// part (the tables then read again, whole), or not named at all.
TEST_P(ReferenceChecksTest, OrganizationAccounts) {
  struct Case {
    std::string inn;
    std::string account;
    std::uint32_t expected;  // 0: not found
  } cases[] = {
      {"111", "A1", 21},  // only the second organization of the INN holds it
      {"222", "B1", 45},  // both hold it: the first organization wins
      {"111", "B1", 0},   // held under another INN only
      {"222", "b1", 0},   // letter case counts
      {"222", "СЧЁТ", 0},
      {"222", "Счёт", 36},
      {"111", "C1", 12},  // trailing blanks do not count, as in the engine
      {"111  ", "C1 ", 12},
      {" 111", "C1", 0},                                            // leading ones do
      {"12345678901234567890XXXX", "12345678901234567890YYY", 51},  // both cut to 20 characters
      {"111' OR '1'='1", "A1", 0},                                  // an INN is data, never SQL
      {"'; DELETE FROM ORGACCOUNT; --", "A1", 0},
      {"", "A1", 0},
  };
  std::vector<std::string> allInns;
  for (const auto& c : cases) allInns.push_back(c.inn);
  const std::vector<std::vector<std::string>> expectations = {{}, allInns, {"222 ", "333"}};
  for (std::size_t e = 0; e <= expectations.size(); ++e) {
    TargetReader reader(*connection_);
    ReferenceChecks checks(reader);
    if (e < expectations.size()) checks.ExpectInns(expectations[e]);
    for (const auto& c : cases) {
      const auto accountId = checks.FindOrgAccount(c.inn, c.account);
      EXPECT_EQ(accountId.has_value(), c.expected != 0) << e << ": " << c.inn << " " << c.account;
      if (accountId) {
        EXPECT_EQ(*accountId, c.expected) << e << ": " << c.inn << " " << c.account;
      }
    }
    // The same question asked again gets the same answer.
    EXPECT_EQ(checks.FindOrgAccount("111", "A1"), std::optional<std::uint32_t>(21u)) << e;
  }
}

// More organizations of the expected INNs than the engine is asked to pick
// accounts for: the whole table is read, with the same answers.
TEST_P(ReferenceChecksTest, ManyOrganizationsOfTheExpectedInns) {
  const int organizations = static_cast<int>(ReferenceChecks::kKeysPicked) + 10;
  std::string script;
  for (int i = 0; i < organizations; ++i) {
    const std::string id = std::to_string(1000 + i);
    script += "INSERT INTO ORGANIZATION (ID, INN) VALUES (" + id + ", '333');";
    script += "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (" + std::to_string(100000 - i) + ", " + id +
              ", 'M" + std::to_string(i) + "');";
    script += "INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME) VALUES (" + std::to_string(200000 + i) + ", " + id +
              ", 'SHARED');";
  }
  connection_->ExecuteScript(script);
  for (bool fewExpected : {true, false}) {
    TargetReader reader(*connection_);
    ReferenceChecks checks(reader);
    checks.ExpectInns(fewExpected ? std::vector<std::string>{"222"} : std::vector<std::string>{"333", "222"});
    EXPECT_EQ(checks.FindOrgAccount("333", "M" + std::to_string(organizations - 1)),
              std::optional<std::uint32_t>(100000u - static_cast<std::uint32_t>(organizations) + 1));
    EXPECT_EQ(checks.FindOrgAccount("333", "SHARED"), std::optional<std::uint32_t>(200000u));
    EXPECT_EQ(checks.FindOrgAccount("222", "B1"), std::optional<std::uint32_t>(45u));
  }
}

TEST_P(ReferenceChecksTest, FacialAccountValuesByPosition) {
  EXPECT_FALSE(checks_.FindFacialAccount(999));
  EXPECT_FALSE(checks_.FindFacialAccount(100.5));
  const auto account = checks_.FindFacialAccount(100);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->finType, 4464);  // 70000 in 16 bits
  EXPECT_EQ(account->steward, 801u);
  EXPECT_EQ(FailureOf([&] {
              checks_.FindFacialAccount(101);
            }).rfind("Invalid variant type conversion: FACIALACCCLS, ID 101, column ", 0),
            0u);
}

TEST_P(ReferenceChecksTest, ClassifierCodes) {
  connection_->ExecuteScript("INSERT INTO KVSR (ID) VALUES (65535); INSERT INTO KCSR (ID) VALUES (-1);");
  TargetReader fresh(*connection_);
  ReferenceChecks checks(fresh);
  EXPECT_TRUE(checks.KvsrExists(static_cast<std::uint16_t>(-1)));
  EXPECT_TRUE(checks.KcsrExists(-1));
  EXPECT_FALSE(checks.KcsrExists(65535));
  EXPECT_FALSE(checks.KvrExists(65535));
}

// A text that Windows-1251 cannot hold fails as binding it as a parameter
// does.
TEST_P(ReferenceChecksTest, AnInnWindows1251CannotHoldFails) {
  const std::string failure = FailureOf([&] { checks_.FindOrgAccount("111☃", "A1"); });
  EXPECT_NE(failure.find("cannot represent"), std::string::npos) << failure;
}

// Each table is read once: after the first lookup (with an index on the
// account's NAME: after the keys asked one by one), any number of others,
// found or not, asks nothing more of the engine.
TEST_P(ReferenceChecksTest, LookupsAfterTheFirstAskNothingOfTheEngine) {
  for (std::size_t key = 0; key <= ReferenceChecks::kKeysAskedOneByOne; ++key)
    EXPECT_FALSE(checks_.FindOrgAccount("111", "y" + std::to_string(key)));
  checks_.FindFacialAccount(100);
  checks_.KcsrExists(1);
  const std::uint64_t before = FbRoundTrips();
  for (int key = 0; key < 200; ++key) {
    EXPECT_FALSE(checks_.FindOrgAccount("x" + std::to_string(key), "A1"));
    EXPECT_FALSE(checks_.FindFacialAccount(1000 + key));
    EXPECT_FALSE(checks_.KcsrExists(1000 + key));
  }
  EXPECT_EQ(checks_.FindOrgAccount("222", "B1"), std::optional<std::uint32_t>(45u));
  EXPECT_EQ(FbRoundTrips(), before);
}

// Only ID and the columns at positions 7 and 15 are read: a BLOB elsewhere in
// the table is no obstacle.
TEST_P(ReferenceChecksTest, FacialAccountsBesideABlobColumn) {
  connection_->ExecuteScript(
      "ALTER TABLE FACIALACCCLS ADD MEMO BLOB SUB_TYPE TEXT;"
      "UPDATE FACIALACCCLS SET MEMO = 'a long note' WHERE ID = 100;");
  TargetReader fresh(*connection_);
  ReferenceChecks checks(fresh);
  const auto account = checks.FindFacialAccount(100);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->finType, 4464);
  EXPECT_EQ(account->steward, 801u);
}

INSTANTIATE_TEST_SUITE_P(Indexes, ReferenceChecksTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& paramInfo) {
                           return paramInfo.param ? "PrimaryKeysOnly" : "WithIndexes";
                         });

}  // namespace
}  // namespace paytrans
