#include "target_database/organization_names.h"

#include <gtest/gtest.h>

#include "firebird/fb_connection.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

// How ORGANIZATION may look in a target: INN a text (the organizations of
// up to 256 INNs picked out by the engine), INN a number (the table read
// whole), or no NAME column at all.
struct Schema {
  const char* label;
  const char* change;
  bool hasNames;
};

const Schema kSchemas[] = {
    {"text INN", "", true},
    {"numeric INN",
     "DROP INDEX IX_ORGANIZATION_INN; ALTER TABLE ORGANIZATION DROP INN; ALTER TABLE ORGANIZATION ADD INN BIGINT;",
     true},
    {"no NAME", "ALTER TABLE ORGANIZATION DROP NAME;", false},
};

// Two organizations share 7702000002, the later one first in the table;
// one name is padded with blanks, one is empty.
std::string Organizations(bool hasNames) {
  const char* rows[][3] = {
      {"5", "7702000002", "'ООО \"Второй\"'"},
      {"2", "7702000002", "'ООО \"Ромашка\"   '"},
      {"3", "7703000003", "''"},
      {"4", "7704000004", "NULL"},
      {"6", "7705000005", "'ГБОУ Школа № 1'"},
  };
  std::string sql;
  for (const auto& row : rows)
    sql += hasNames ? std::string("INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (") + row[0] + ", '" + row[1] +
                          "', " + row[2] + ");"
                    : std::string("INSERT INTO ORGANIZATION (ID, INN) VALUES (") + row[0] + ", '" + row[1] + "');";
  return sql;
}

TEST(OrganizationNamesTest, TheFirstOrganizationOfEachInnNamesIt) {
  for (const Schema& schema : kSchemas) {
    SCOPED_TRACE(schema.label);
    test_support::TempDir dir;
    const auto database = test_support::CreateTargetDatabase(dir, schema.change + Organizations(schema.hasNames));
    const auto connection = FbConnection::Open(test_support::EmbeddedParams(database));
    TargetReader reader(*connection);

    const std::map<std::string, std::string> names =
        OrganizationNames(reader, {"7702000002", "7703000003", "7704000004", "7705000005  ", "9999999999", "", "ИНН✓"});
    if (!schema.hasNames) {
      EXPECT_TRUE(names.empty());
      continue;
    }
    const std::map<std::string, std::string> expected = {
        {"7702000002", "ООО \"Ромашка\""},
        {"7705000005  ", "ГБОУ Школа № 1"},
    };
    EXPECT_EQ(names, expected);
  }
}

TEST(OrganizationNamesTest, ManyInnsAreFoundInOnePassOverTheTable) {
  test_support::TempDir dir;
  std::string sql;
  std::vector<std::string> inns;
  for (int i = 1; i <= 300; ++i) {
    inns.push_back(std::to_string(7700000000 + i));
    sql += "INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (" + std::to_string(i) + ", '" + inns.back() +
           "', 'Организация " + std::to_string(i) + "');";
  }
  const auto database = test_support::CreateTargetDatabase(dir, sql);
  const auto connection = FbConnection::Open(test_support::EmbeddedParams(database));
  TargetReader reader(*connection);

  const std::map<std::string, std::string> names = OrganizationNames(reader, inns);
  ASSERT_EQ(names.size(), 300u);
  EXPECT_EQ(names.at("7700000257"), "Организация 257");
}

}  // namespace
}  // namespace paytrans
