/*
 * Feeds short scripts to SplitSqlScript and compares the statements it returns, which come
 * trimmed, without their closing semicolon and with empty ones left out.
 */
#include "firebird/sql_script.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

TEST(SqlScriptTest, SplitsAtSemicolonsOutsideTextsNamesAndComments) {
  const struct {
    const char* script;
    std::vector<std::string> statements;
  } cases[] = {
      {"", {}},
      {" ; ;\n", {}},
      {"SELECT 1 FROM RDB$DATABASE", {"SELECT 1 FROM RDB$DATABASE"}},
      {"A;\n  B ;", {"A", "B"}},
      {"INSERT INTO T VALUES ('a;b', 'it''s; fine');", {"INSERT INTO T VALUES ('a;b', 'it''s; fine')"}},
      {"CREATE TABLE \"X;Y\" (ID INTEGER);", {"CREATE TABLE \"X;Y\" (ID INTEGER)"}},
      {"-- one; two\nA; -- three;\nB", {"A", "B"}},
      {"A /* x; y */ B; C", {"A   B", "C"}},
      {"INSERT INTO T VALUES ('-- not a comment; really', '/*')",
       {"INSERT INTO T VALUES ('-- not a comment; really', '/*')"}},
      {"A; -- last line without end", {"A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitSqlScript(c.script), c.statements) << c.script;
}

}  // namespace
}  // namespace paytrans
