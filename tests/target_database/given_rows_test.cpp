#include "target_database/given_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

TEST(GivenRowsTest, ARefusalNamesTheRowItWasGivenAsWhileTheRowIsKept) {
  const std::string caption = "FACIALFINCAPTION";
  const std::vector<std::string> columns = {"ID", "DOCNUMBER", "NOTE"};
  GivenRows given(2);
  EXPECT_EQ(given.Add(caption, columns, RowOrigin{"caption.DBF", 0, "901", "17"}), 0u);
  EXPECT_EQ(given.Add(caption, columns, RowOrigin{}), 1u);
  EXPECT_EQ(given.Add(caption, columns, RowOrigin{"caption.DBF", 2, "903", "19"}), 2u);

  const Failure engine(std::string("violation of PRIMARY or UNIQUE KEY constraint on \"NOTE\""));
  const struct {
    std::size_t tag;
    std::string expected;
  } cases[] = {
      {2,
       "FACIALFINCAPTION did not take the row of caption.DBF, row 3 (ID 903, document 19), column NOTE "
       "(position 2): violation of PRIMARY or UNIQUE KEY constraint on \"NOTE\""},
      // No origin, or no longer kept: the engine's words alone.
      {1, engine.what()},
      {0, engine.what()},
      {7, engine.what()},
  };
  for (const auto& c : cases) EXPECT_EQ(given.Blame(RowRefused(engine, c.tag)).what(), c.expected) << c.tag;
}

}  // namespace
}  // namespace paytrans
