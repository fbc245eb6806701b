#include "target_database/target_writer.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "firebird/fb_statement.h"
#include "tests/support/failure_of.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using test_support::FailureOf;
using test_support::TempDir;

// A table whose columns take a NULL or a zero in different ways: numbers,
// a date (the integer 0 is 30 December 1899 there) and a text ("0"). The
// last column is never filled.
constexpr const char* kTable =
    "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, N NUMERIC(18,2), D DOUBLE PRECISION,"
    " DT DATE, V VARCHAR(10), REST INTEGER);";
constexpr std::size_t kFilled = 6;

// Every test runs with one INSERT a row (what the engine in this process
// gets) and with EXECUTE BLOCKs of several rows (what a server gets).
class TargetWriterTest : public ::testing::TestWithParam<AppendForm> {
 protected:
  void SetUp() override {
    connection_ = FbConnection::Open(test_support::EmbeddedParams(test_support::CreateEmptyDatabase(dir_, kTable)));
  }

  std::vector<Value> ReadBack(int id) {
    FbTransaction read(*connection_, TransactionKind::kReadSnapshot);
    FbStatement select(*connection_, read, "SELECT S, N, D, DT, V, REST FROM T WHERE ID = ?");
    return select.FetchFirst({id}).value_or(std::vector<Value>{});
  }

  TempDir dir_;
  std::unique_ptr<FbConnection> connection_;
};

// Row `id` holds, in each of the five columns after ID, a NULL, the integer
// 0 or another value (7, or a text in V), by the digits of `id` in base 3:
// every mix of NULLs and zeros, many more than the writer keeps statements
// for.
Value Cell(int id, int column) {
  int digit = id;
  for (int i = 0; i < column; ++i) digit /= 3;
  switch (digit % 3) {
    case 0:
      return Value::Null();
    case 1:
      return Value(std::int64_t{0});
    default:
      return column == 4 ? Value(std::string("seven")) : Value(std::int64_t{7});
  }
}

// What column `column` of T holds, against the value given for it.
void ExpectLandedAs(const Value& stored, const Value& given, int column) {
  if (given.IsNull()) {
    EXPECT_TRUE(stored.IsNull());
  } else if (column == 4) {
    EXPECT_EQ(stored.ToText(), given.ToText());
  } else {
    EXPECT_EQ(stored.ToFloat(), given.ToFloat());  // DT: days since 30 December 1899
  }
}

TEST_P(TargetWriterTest, EveryMixOfNullsAndZerosLandsAsAParameterWouldPutIt) {
  const int rows = 243;  // 3^5
  {
    TargetWriter writer(*connection_, GetParam());
    // From the last row down, so that the shapes with the most parameters
    // come first, while the writer still makes statements for new shapes.
    for (int id = rows - 1; id >= 0; --id) {
      std::vector<Value> values{Value(std::int64_t{id})};
      for (int column = 0; column < 5; ++column) values.push_back(Cell(id, column));
      writer.AppendRecord("T", values);
    }
    writer.Commit();
  }
  for (int id = 0; id < rows; ++id) {
    const std::vector<Value> row = ReadBack(id);
    ASSERT_EQ(row.size(), kFilled) << id;
    for (int column = 0; column < 5; ++column) {
      const Value cell = Cell(id, column);
      const Value& stored = row[static_cast<std::size_t>(column)];
      SCOPED_TRACE("row " + std::to_string(id) + ", column " + std::to_string(column));
      ExpectLandedAs(stored, cell, column);
    }
    EXPECT_TRUE(row[5].IsNull());
  }
}

// Rows that share where their NULLs and zeros are, a block's worth of each
// of the 243 mixes: far more mixes than the writer keeps blocks for. Every
// row lands as one INSERT a row with parameters would put it.
TEST_P(TargetWriterTest, RowsOfOneMixABlockAtATimeLandAsParametersWouldPutThem) {
  const int mixes = 243;
  const int perMix = static_cast<int>(TargetWriter::kRowsPerBlock);
  // Mix `mix`'s NULLs and zeros; its other values differ row by row.
  const auto cell = [](int mix, int column, int id) {
    const Value value = Cell(mix, column);
    if (value.IsNull() || (value.IsInteger() && value.ToInteger() == 0)) return value;
    return column == 4 ? Value("v" + std::to_string(id)) : Value(std::int64_t{id + 1});
  };
  const std::uint64_t tripsBefore = FbRoundTrips();
  {
    TargetWriter writer(*connection_, GetParam());
    for (int mix = 0; mix < mixes; ++mix) {
      for (int id = mix * perMix; id < (mix + 1) * perMix; ++id) {
        std::vector<Value> values{Value(std::int64_t{id})};
        for (int column = 0; column < 5; ++column) values.push_back(cell(mix, column, id));
        writer.AppendRecord("T", values);
      }
    }
    writer.Commit();
  }
  // In blocks, none of which the engine had to refuse and take again row by row.
  if (GetParam() == AppendForm::kBlocks) {
    EXPECT_LE(FbRoundTrips() - tripsBefore, std::uint64_t{mixes + 10});
  }
  FbTransaction read(*connection_, TransactionKind::kReadSnapshot);
  FbStatement select(*connection_, read, "SELECT ID, S, N, D, DT, V, REST FROM T ORDER BY ID");
  int expectedId = 0;
  select.ForEachRow({}, [&](const std::vector<Value>& row) {
    const int id = static_cast<int>(row.at(0).ToInteger());
    EXPECT_EQ(id, expectedId++);
    for (int column = 0; column < 5; ++column) {
      const Value expected = cell(id / perMix, column, id);
      const Value& stored = row.at(static_cast<std::size_t>(column) + 1);
      SCOPED_TRACE("row " + std::to_string(id) + ", column " + std::to_string(column));
      ExpectLandedAs(stored, expected, column);
    }
    EXPECT_TRUE(row.at(6).IsNull());
    return true;
  });
  EXPECT_EQ(expectedId, mixes * perMix);
}

// A value that does not convert fails at once; a row the database refuses
// fails the writer from then on, and nothing after it goes in. Without a
// commit nothing stays.
TEST_P(TargetWriterTest, RefusalsStopTheWriterAndUncommittedRowsLeaveNothing) {
  const auto row = [](std::int64_t id, std::int64_t s) { return std::vector<Value>{Value(id), Value(s)}; };
  {
    TargetWriter writer(*connection_, GetParam());
    EXPECT_EQ(FailureOf([&] { writer.AppendRecord("T", std::vector<Value>(8)); }),
              "T has 7 columns, but a row needs 8.");
    EXPECT_NE(FailureOf([&] { writer.AppendRecord("T", row(2, 70000)); }), "");  // not a SMALLINT
    writer.AppendRecord("T", row(1, 0));
    writer.AppendRecord("T", row(1, 0));
    const std::string duplicate = FailureOf([&] { writer.Finish(); });
    EXPECT_NE(duplicate.find("PRIMARY or UNIQUE KEY"), std::string::npos) << duplicate;
    EXPECT_EQ(FailureOf([&] { writer.AppendRecord("T", row(3, 0)); }), duplicate);
    EXPECT_EQ(FailureOf([&] { writer.AppendRecord("T", row(4, 70000)); }), duplicate);  // the earlier refusal
    EXPECT_EQ(FailureOf([&] { writer.Commit(); }), duplicate);
  }
  EXPECT_TRUE(ReadBack(1).empty());
}

// Many more rows than the writer lets wait at once, to its own thread and
// back; a refusal deep in the stream stops the rest.
TEST_P(TargetWriterTest, LongStreamsArriveInOrderOrStopAtTheRefusal) {
  const int rows = 2 * static_cast<int>(StatementQueue::kCapacity) + 100;
  {
    TargetWriter writer(*connection_, GetParam());
    const std::string refusal = FailureOf([&] {
      for (int id = 0; id < rows; ++id)
        writer.AppendRecord("T", {Value(std::int64_t{id == rows - 50 ? 10 : id}), Value(std::int64_t{id % 100})});
      writer.Commit();
    });
    EXPECT_NE(refusal.find("PRIMARY or UNIQUE KEY"), std::string::npos) << refusal;
  }
  EXPECT_TRUE(ReadBack(10).empty());
  {
    TargetWriter writer(*connection_, GetParam());
    for (int id = 0; id < rows; ++id)
      writer.AppendRecord("T", {Value(std::int64_t{id}), Value(std::int64_t{id % 100})});
    writer.Commit();
  }
  for (int id : {0, 1, rows / 2, rows - 1}) EXPECT_EQ(ReadBack(id).at(0).ToInteger(), id % 100) << id;
}

// A refused row in the middle of a block ends the writer with the message the
// engine gives for that row alone, the rows before it being in the
// transaction; the same message in either form.
TEST_P(TargetWriterTest, ARefusalInsideABlockGivesTheMessageOfItsRow) {
  const int rows = 3 * static_cast<int>(TargetWriter::kRowsPerBlock) + 7;
  std::string refusal;
  {
    TargetWriter writer(*connection_, GetParam());
    writer.AppendRecord("T", {Value(std::int64_t{25}), Value(std::int64_t{1})});
    refusal = FailureOf([&] {
      for (int id = 0; id < rows; ++id) writer.AppendRecord("T", {Value(std::int64_t{id}), Value(std::int64_t{2})});
      writer.Finish();
    });
  }
  EXPECT_EQ(refusal,
            "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table \"T\" -Problematic key value is "
            "(\"ID\" = 25)");
  EXPECT_TRUE(ReadBack(25).empty());
}

// Refusals name the row's origin and its column by name and position, in
// either form: a value the column does not take, found before the row goes
// out (its parameter number differs from the column's position where NULLs
// and zeros go as literals), and the engine's refusal of a row in a block.
TEST_P(TargetWriterTest, RefusalsNameTheOriginAndTheColumn) {
  const auto origin = [](int id) {
    return RowOrigin{"detail.DBF", static_cast<std::size_t>(id), std::to_string(id), "17"};
  };
  {
    TargetWriter writer(*connection_, GetParam());
    EXPECT_EQ(FailureOf([&] {
                writer.AppendRecord("T",
                                    {Value(std::int64_t{1}), Value::Null(), Value(std::int64_t{0}), Value::Null(),
                                     Value::Null(), Value("far too long")},
                                    origin(1));
              }),
              "T did not take the row of detail.DBF, row 2 (ID 1, document 17), column V (position 5): arithmetic "
              "exception, numeric overflow, or string truncation -string right truncation -expected length 10, "
              "actual 12");
    EXPECT_EQ(FailureOf([&] {
                writer.AppendRecord("T", {Value(std::int64_t{2}), Value("x")}, origin(2));
              }),
              "Invalid variant type conversion: T, column S (position 1), in the row of detail.DBF, row 3 (ID 2, "
              "document 17)");
  }
  // Far more rows than wait at once: the writer keeps the origins of those
  // still waiting.
  const int rows = 2 * static_cast<int>(StatementQueue::kCapacity) + 100;
  const int refused = rows - 50;
  TargetWriter writer(*connection_, GetParam());
  const std::string refusal = FailureOf([&] {
    for (int id = 0; id < rows; ++id)
      writer.AppendRecord("T", {Value(std::int64_t{id == refused ? 4 : id}), Value(std::int64_t{2})}, origin(id));
    writer.Finish();
  });
  EXPECT_EQ(refusal, "T did not take the row of detail.DBF, row " + std::to_string(refused + 1) + " (ID " +
                         std::to_string(refused) +
                         ", document 17), column ID (position 0): violation of PRIMARY or UNIQUE KEY constraint "
                         "\"INTEG_2\" on table \"T\" -Problematic key value is (\"ID\" = 4)");
}

// Through the private server on 127.0.0.1 every statement is a round trip:
// the writer sends its rows in blocks, a refused row still ends it with the
// engine's message about that row, and nothing stays.
class TargetWriterServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test_support::FindLoopbackServer();
    if (!server_) GTEST_SKIP() << "no Firebird test server; run the tests through ctest, which starts it";
    file_ = test_support::CreateEmptyDatabase(dir_, kTable);
    test_support::HandOverToServer(file_);
    connection_ = FbConnection::Open(server_->Params(file_));
  }

  std::int64_t Count() {
    FbTransaction read(*connection_, TransactionKind::kReadSnapshot);
    return FbStatement(*connection_, read, "SELECT COUNT(*) FROM T").FetchFirst({}).value().at(0).ToInteger();
  }

  TempDir dir_;
  std::optional<test_support::LoopbackServer> server_;
  std::filesystem::path file_;
  std::unique_ptr<FbConnection> connection_;
};

TEST_F(TargetWriterServerTest, RowsGoInBlocksAndARefusalNamesItsRow) {
  const int rows = 1000;
  {
    TargetWriter writer(*connection_);
    writer.AppendRecord("T", {Value(std::int64_t{rows + 25}), Value(std::int64_t{1})});
    const std::string refusal = FailureOf([&] {
      for (int id = 0; id < 60; ++id)
        writer.AppendRecord("T", {Value(std::int64_t{rows + id}), Value(std::int64_t{2})});
      writer.Finish();
    });
    EXPECT_EQ(refusal,
              "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table \"T\" -Problematic key value is "
              "(\"ID\" = 1025)");
  }
  EXPECT_EQ(Count(), 0);

  const std::uint64_t tripsBefore = FbRoundTrips();
  {
    TargetWriter writer(*connection_);
    for (int id = 0; id < rows; ++id)
      writer.AppendRecord("T", {Value(std::int64_t{id}), Value(std::int64_t{id % 100}), Value(id * 0.25),
                                Value(id % 3 ? Value::Null() : Value(std::int64_t{0}))});
    writer.Commit();
  }
  const std::uint64_t trips = FbRoundTrips() - tripsBefore;
  EXPECT_LE(trips, static_cast<std::uint64_t>(rows / 10)) << trips << " round trips for " << rows << " rows";
  EXPECT_EQ(Count(), rows);
  FbTransaction read(*connection_, TransactionKind::kReadSnapshot);
  FbStatement select(*connection_, read, "SELECT S, N, D FROM T WHERE ID = ?");
  for (int id : {0, 1, 3, 517, rows - 1}) {
    const std::vector<Value> row = select.FetchFirst({id}).value();
    EXPECT_EQ(row.at(0).ToInteger(), id % 100) << id;
    EXPECT_EQ(row.at(1).ToFloat(), id * 0.25) << id;
    EXPECT_EQ(row.at(2).IsNull(), id % 3 != 0) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TargetWriterTest, ::testing::Values(AppendForm::kAsFastest, AppendForm::kBlocks),
                         [](const ::testing::TestParamInfo<AppendForm>& paramInfo) {
                           return paramInfo.param == AppendForm::kBlocks ? "Blocks" : "AsFastest";
                         });

}  // namespace
}  // namespace paytrans
