#include "target_database/insert_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/value.h"
#include "firebird/fb_field.h"

namespace paytrans {
namespace {

FbField Described(unsigned type, int scale = 0, unsigned length = 0, unsigned charSet = 0) {
  FbField field;
  field.type = type;
  field.scale = scale;
  field.length = length;
  field.charSet = charSet;
  return field;
}

TEST(InsertTextTest, DeclaresEveryTypeABlockTakesAsTheEngineDescribesIt) {
  struct Case {
    FbField field;
    std::optional<std::string> declared;
  };
  const Case cases[] = {
      {Described(SQL_SHORT, 0, 2), "SMALLINT"},
      {Described(SQL_SHORT, -2, 2), "NUMERIC(4,2)"},
      {Described(SQL_LONG, 0, 4), "INTEGER"},
      {Described(SQL_LONG, -3, 4), "NUMERIC(9,3)"},
      {Described(SQL_INT64, 0, 8), "BIGINT"},
      {Described(SQL_INT64, -2, 8), "NUMERIC(18,2)"},
      {Described(SQL_FLOAT, 0, 4), "FLOAT"},
      {Described(SQL_DOUBLE, 0, 8), "DOUBLE PRECISION"},
      {Described(SQL_TYPE_DATE, 0, 4), "DATE"},
      {Described(SQL_TYPE_TIME, 0, 4), "TIME"},
      {Described(SQL_TIMESTAMP, 0, 8), "TIMESTAMP"},
      {Described(SQL_BOOLEAN, 0, 1), "BOOLEAN"},
      {Described(SQL_TEXT, 0, 3, 52), "CHAR(3) CHARACTER SET WIN1251"},
      {Described(SQL_VARYING, 0, 255, 0), "VARCHAR(255) CHARACTER SET NONE"},
      {Described(SQL_VARYING, 0, 10, 1), "VARCHAR(10) CHARACTER SET OCTETS"},
      // Several bytes a character (UTF8), no length, a positive scale, a BLOB.
      {Described(SQL_VARYING, 0, 40, 4), std::nullopt},
      {Described(SQL_VARYING, 0, 0, 52), std::nullopt},
      {Described(SQL_LONG, 1, 4), std::nullopt},
      {Described(SQL_BLOB, 0, 8), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeclaredType(c.field), c.declared)
        << c.field.type << " scale " << c.field.scale << " length " << c.field.length << " set " << c.field.charSet;
}

TEST(InsertTextTest, AShapeTakesNullsAndZerosAsLiteralsOnlyWhereTheColumnGetsTheSame) {
  const std::vector<FbField> columns = {Described(SQL_LONG, 0, 4), Described(SQL_INT64, -2, 8),
                                        Described(SQL_TYPE_DATE, 0, 4), Described(SQL_VARYING, 0, 10, 52),
                                        Described(SQL_DOUBLE, 0, 8)};
  std::string shape;
  ShapeOf(
      columns,
      {Value(std::int64_t{0}), Value(std::int64_t{0}), Value(std::int64_t{0}), Value(std::int64_t{0}), Value::Null()},
      shape);
  // A zero date is 30 December 1899 and a zero text "0": both stay parameters.
  EXPECT_EQ(shape, "00??N");
  ShapeOf(columns, {Value(std::int64_t{7}), Value(0.0), Value::Null(), Value(std::string("0"))}, shape);
  EXPECT_EQ(shape, "??N?");

  EXPECT_EQ(MergedShape({"00?N", "0N?N", "00?N"}), "0??N");

  std::vector<Value> values = {Value(std::int64_t{1}), Value::Null(), Value(std::string("a")), Value(std::int64_t{0})};
  KeepParameters(values, "?N?0");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].ToText(), "1");
  EXPECT_EQ(values[1].ToText(), "a");

  // Parameters count from 1, columns from 0; past the shape's parameters
  // the position stands for its column.
  EXPECT_EQ(ColumnOfParameter("N?0?", 1), 1u);
  EXPECT_EQ(ColumnOfParameter("N?0?", 2), 3u);
  EXPECT_EQ(ColumnOfParameter("N?0?", 3), 2u);
}

TEST(InsertTextTest, InsertsAndBlocksNameTheirColumnsAndCarryTheShapesLiterals) {
  const std::vector<std::string> columns = {QuotedIdentifier("ID"), QuotedIdentifier("NOTE"),
                                            QuotedIdentifier("SAY \"HI\"")};
  EXPECT_EQ(columns[2], "\"SAY \"\"HI\"\"\"");
  EXPECT_EQ(InsertText("T", columns, "?N0"),
            "INSERT INTO T (\"ID\", \"NOTE\", \"SAY \"\"HI\"\"\") VALUES (?, NULL, 0)");

  const std::vector<FbField> parameters = {Described(SQL_LONG, 0, 4), Described(SQL_VARYING, 0, 20, 52),
                                           Described(SQL_INT64, -2, 8)};
  EXPECT_EQ(BlockText("T", columns, parameters, 2, "??N"),
            "EXECUTE BLOCK (P0 INTEGER = ?, P1 VARCHAR(20) CHARACTER SET WIN1251 = ?, P2 INTEGER = ?, "
            "P3 VARCHAR(20) CHARACTER SET WIN1251 = ?) AS BEGIN\n"
            "INSERT INTO T (\"ID\", \"NOTE\", \"SAY \"\"HI\"\"\") VALUES (:P0, :P1, NULL);\n"
            "INSERT INTO T (\"ID\", \"NOTE\", \"SAY \"\"HI\"\"\") VALUES (:P2, :P3, NULL);\n"
            "END");
  // A parameter a block cannot declare leaves no block; as a literal it does not matter.
  const std::vector<FbField> withBlob = {Described(SQL_LONG, 0, 4), Described(SQL_BLOB, 0, 8),
                                         Described(SQL_INT64, 0, 8)};
  EXPECT_EQ(BlockText("T", columns, withBlob, 2, "???"), "");
  EXPECT_NE(BlockText("T", columns, withBlob, 2, "?N?"), "");

  EXPECT_TRUE(SameDescription(Described(SQL_VARYING, 0, 20, 52), Described(SQL_VARYING, 0, 20, 52)));
  EXPECT_FALSE(SameDescription(Described(SQL_VARYING, 0, 20, 52), Described(SQL_VARYING, 0, 21, 52)));
  EXPECT_FALSE(SameDescription(Described(SQL_INT64, -2, 8), Described(SQL_INT64, -3, 8)));
}

}  // namespace
}  // namespace paytrans
