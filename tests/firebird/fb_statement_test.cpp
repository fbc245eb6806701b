/*
 * Writes values through prepared statements into an embedded scratch database and reads them back,
 * to pin down how parameters are converted, rounded, encoded or refused for each column type. Most
 * checks compare two views of a stored value: the text the engine casts it to, and the value the
 * statement returns. The later tests cover the life of a statement: reuse with new parameters,
 * stopping a fetch early, and commit, rollback and restart of its transaction. Reads share the
 * transaction of the writes, so rows are seen before any commit.
 */
#include "firebird/fb_statement.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "dbf/dbf_table.h"
#include "firebird/fb_connection.h"
#include "firebird/fb_transaction.h"
#include "tests/support/failure_of.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans {
namespace {

using test_support::TempDir;

// One column of each type the program writes, filled by position.
constexpr const char* kScratchTable =
    "CREATE TABLE CONV (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT,"
    " N NUMERIC(18,2), D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, V VARCHAR(10), C CHAR(5),"
    " RAW VARCHAR(10) CHARACTER SET NONE);"
    "CREATE TABLE TEXTS (ID INTEGER NOT NULL PRIMARY KEY, T BLOB SUB_TYPE TEXT,"
    " W BLOB SUB_TYPE TEXT CHARACTER SET WIN1251, U BLOB SUB_TYPE TEXT CHARACTER SET UTF8,"
    " R BLOB SUB_TYPE TEXT CHARACTER SET NONE, B BLOB SUB_TYPE BINARY);";
// In the order of the columns of CONV, because Append binds by index. The parameter numbers in the
// expected messages follow from it: ID is parameter 1, so N is parameter 5 and C is parameter 10.
const std::vector<std::string> kColumns = {"ID", "S", "I", "B", "N", "D", "DT", "TS", "V", "C", "RAW"};

// Gives each test its own database, connection and open write transaction, so IDs may start from 1
// again in every test.
class FbStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ =
        FbConnection::Open(test_support::EmbeddedParams(test_support::CreateEmptyDatabase(dir_, kScratchTable)));
    transaction_ = std::make_unique<FbTransaction>(*connection_, TransactionKind::kWriteNoWait);
  }

  // Appends row `id` with `value` in `column` and Null elsewhere, as
  // "INSERT INTO CONV VALUES (?, ...)".
  void Append(int id, const std::string& column, const Value& value) {
    // The name is matched against kColumns. One that is not listed sets nothing, and the row is
    // stored with its ID alone.
    std::vector<Value> row(kColumns.size());
    row[0] = id;
    for (std::size_t i = 1; i < kColumns.size(); ++i)
      if (kColumns[i] == column) row[i] = value;
    FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Execute(row);
  }

  // Pastes `columns` into the SQL as a select list, so callers may pass casts and functions as
  // well as names. A missing row is recorded as a test failure and gives an empty vector, so check
  // the size before indexing where the row may be absent.
  std::vector<Value> Select(const std::string& columns, int id) {
    FbStatement select(*connection_, *transaction_, "SELECT " + columns + " FROM CONV WHERE ID = ?");
    auto row = select.FetchFirst({id});
    EXPECT_TRUE(row.has_value());
    return row.value_or(std::vector<Value>{});
  }

  // Members are destroyed in reverse order: the transaction goes before the connection it refers
  // to, and the connection before the directory that holds its database file.
  TempDir dir_;
  std::unique_ptr<FbConnection> connection_;
  std::unique_ptr<FbTransaction> transaction_;
};

// One value to store and the two forms expected back. A Null asText beside an input that is not
// Null means that the engine's text is not compared, as in the DOUBLE PRECISION cases.
struct ConversionCase {
  const char* column;
  Value input;
  Value asText;  // the stored value as the engine casts it to VARCHAR
  Value readBack;
};

TEST_F(FbStatementTest, ConvertsValuesIntoTheColumnTypeAndBack) {
  // Dates are day numbers from 30 December 1899 with the time as the fraction: 45000.5 is noon on
  // 2023-03-15. Below zero the fraction still counts forward from midnight, so -1.25 is one day
  // back and then 06:00, not 18:00 two days back. Whole-number columns take halves to the even
  // neighbour (2.5 gives 2, 3.5 gives 4), while NUMERIC takes them away from zero (0.125 gives
  // 0.13).
  const ConversionCase cases[] = {
      {"S", 2.5, "2", 2},  // halves to even
      {"S", 3.5, "4", 4},
      {"I", -2.5, "-2", -2},
      {"I", -32769.4, "-32769", -32769},
      {"I", "42", "42", 42},
      {"I", " 7.6 ", "8", 8},
      {"B", std::int64_t{9007199254740993}, "9007199254740993", std::int64_t{9007199254740993}},
      {"N", 1.015, "1.02", 1.02},  // 1.015 * 100 is 101.49999... in binary
      {"N", 0.125, "0.13", 0.13},  // halves away from zero, as the engine rounds an amount
      {"N", 10.245, "10.25", 10.25},
      {"N", -1234.565, "-1234.57", -1234.57},
      {"N", 901, "901.00", 901.0},
      {"N", "12.3", "12.30", 12.3},
      {"D", 0.1, Value::Null(), 0.1},
      {"D", 7, Value::Null(), 7.0},
      {"DT", 45000.75, "2023-03-15", 45000.0},  // a date keeps no time of day
      {"DT", 2, "1900-01-01", 2.0},
      {"TS", 45000.5, "2023-03-15 12:00:00.0000", 45000.5},
      {"TS", 45000.99999999999, "2023-03-16 00:00:00.0000", 45001.0},
      {"TS", "45000.25", "2023-03-15 06:00:00.0000", 45000.25},
      {"TS", 0, "1899-12-30 00:00:00.0000", 0.0},
      {"TS", -1.25, "1899-12-29 06:00:00.0000", -1.25},
      {"V", 901.0, "901", "901"},
      {"V", 12, "12", "12"},
      {"V", 0.5, "0.5", "0.5"},
      {"V", "Привет, Ёж", "Привет, Ёж", "Привет, Ёж"},
      {"C", "ab", "ab   ", "ab   "},  // CHAR keeps its padding
      {"C", "Щука", "Щука ", "Щука "},
      {"RAW", "Ёжик", "Ёжик", "Ёжик"},
      {"I", Value::Null(), Value::Null(), Value::Null()},
      {"V", Value::Null(), Value::Null(), Value::Null()},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " <- " + c.input.ToText());
    // A new ID for each case keeps the primary key from refusing the second row.
    Append(++id, c.column, c.input);
    const auto row = Select(std::string("CAST(") + c.column + " AS VARCHAR(40)), " + c.column, id);
    ASSERT_EQ(row.size(), 2u);
    // A Null input must also be Null as text, so that case is compared even though asText is Null.
    if (!c.asText.IsNull() || c.input.IsNull()) {
      EXPECT_EQ(row[0], c.asText);
    }
    // The type is checked before the number: 901 stored in N has to come back as a float, not as
    // an integer. EXPECT_DOUBLE_EQ then allows a few units in the last place.
    if (c.readBack.IsFloat()) {
      ASSERT_TRUE(row[1].IsFloat());
      EXPECT_DOUBLE_EQ(row[1].Float(), c.readBack.Float());
    } else {
      EXPECT_EQ(row[1], c.readBack);
    }
  }
}

// A column of CHARACTER SET NONE keeps the bytes as they arrive, so RAW shows the encoding the
// client really sent.
TEST_F(FbStatementTest, SendsTextAsWindows1251EvenIntoColumnsWithoutCharset) {
  Append(1, "RAW", "Ёжик");
  Append(2, "V", "Ёжик");
  // One byte a letter, in both: what a UTF-8 client would store takes two.
  EXPECT_EQ(Select("OCTET_LENGTH(RAW)", 1)[0], Value(4));
  EXPECT_EQ(Select("OCTET_LENGTH(V)", 2)[0], Value(4));
  // The stored bytes read as Windows-1251 are the letters sent.
  EXPECT_EQ(Select("CAST(CAST(RAW AS VARCHAR(10) CHARACTER SET OCTETS) AS VARCHAR(10) CHARACTER SET WIN1251)", 1)[0],
            Value("Ёжик"));
}

// An empty message marks a value that has to be accepted. Otherwise `whole` chooses between
// comparing the full message and comparing its beginning.
struct FailureCase {
  const char* column;
  Value input;
  const char* message;  // the start of the message, or all of it
  bool whole;
};

TEST_F(FbStatementTest, RefusesValuesThatDoNotFitTheColumn) {
  // The limits are those of the stored integer. NUMERIC(18,2) is kept as hundredths in 64 bits, so
  // 1e17 would become 1e19, above the largest value of about 9.22e18. The text limits count
  // Windows-1251 bytes, one a letter, and a text with no form in that code page is refused as
  // well.
  const FailureCase cases[] = {
      {"S", 40000,
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 2",
       false},
      {"S", -32768.5, "", false},  // -32768 after rounding half to even: fits
      {"S", -32769,
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 2",
       false},
      {"I", 3e9,
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 3",
       false},
      {"B", 1e19,
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 4",
       false},
      {"N", 1e17,
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 5",
       false},
      {"N", std::int64_t{100000000000000000},
       "arithmetic exception, numeric overflow, or string truncation -numeric value is out of range (parameter 5",
       false},
      {"I", "abc", kInvalidVariantConversion, true},
      {"N", "", kInvalidVariantConversion, true},
      {"DT", "1.1.2020", kInvalidVariantConversion, true},
      {"TS", 1e7, "value exceeds the range for valid dates (parameter 8", false},
      {"V", "12345678901",
       "arithmetic exception, numeric overflow, or string truncation -string right truncation -expected length 10, "
       "actual 11 (parameter 9",
       false},
      {"C", "Щукин", "", false},  // five letters, five bytes in Windows-1251
      {"C", "Щукины",
       "arithmetic exception, numeric overflow, or string truncation -string right truncation -expected length 5, "
       "actual 6 (parameter 10",
       false},
      {"V", "日本", "The text \"日本\" (parameter 9", false},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " <- " + c.input.ToText());
    ++id;
    if (*c.message == '\0') {
      EXPECT_NO_THROW(Append(id, c.column, c.input));
      continue;
    }
    // A refused insert undoes just itself. The transaction stays usable, so the loop goes on with
    // the next case.
    try {
      Append(id, c.column, c.input);
      ADD_FAILURE() << "no Failure";
    } catch (const Failure& failure) {
      const std::string message = failure.what();
      if (c.whole) {
        EXPECT_EQ(message, c.message);
      } else {
        // The expected text stops after the parameter number, so what the message says beyond it
        // is left open. The full message is printed when the beginnings differ.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
      }
    }
  }
  // Two cases have an empty message, -32768.5 in S and the five-letter text in C. A count of 2
  // shows that the refused values left no rows behind.
  FbStatement count(*connection_, *transaction_, "SELECT COUNT(*) FROM CONV");
  EXPECT_EQ(count.FetchFirst({}), (std::vector<Value>{2}));
}

// An amount with more decimals than its column is rounded as the engine
// rounds the same number given as text.
TEST_F(FbStatementTest, RoundsAmountsAsTheEngineDoes) {
  const double amounts[] = {0.125, 10.245, -1234.565, 1.015, 0.285, 2.675, -0.005, 0.0049, 99.995, 1e-9};
  FbStatement ours(*connection_, *transaction_, "INSERT INTO CONV (ID, N) VALUES (?, ?)");
  // The cast makes the parameter a text, so the engine itself does the rounding to two decimals
  // and serves as the reference.
  FbStatement engines(*connection_, *transaction_, "INSERT INTO CONV (ID, N) VALUES (?, CAST(? AS VARCHAR(40)))");
  int id = 0;
  for (const double amount : amounts) {
    // Each amount takes two IDs, an odd one for our rounding and the next even one for the
    // engine's: 0.125 goes to rows 1 and 2, 10.245 to rows 3 and 4. That is why id - 1 is compared
    // with id below.
    ours.Execute({++id, amount});
    engines.Execute({++id, Value(amount).ToText()});
    const auto stored = Select("CAST(N AS VARCHAR(40))", id - 1);
    EXPECT_EQ(stored, Select("CAST(N AS VARCHAR(40))", id)) << amount;
  }
}

// Amounts of 15 to 18 significant digits, read from a dBase table with a
// wide amount field, arrive in NUMERIC(18,2) to the last digit.
TEST_F(FbStatementTest, AmountsOfManyDigitsArriveExactly) {
  // Kept as texts because a double cannot hold them all: 9999999999999999.99 has 18 significant
  // digits, and a double is sure of 15.
  const std::string amounts[] = {"1234567890123.45",    "12345678901234.56", "-999999999999999.99",
                                 "9999999999999999.99", "99999999999999.99", "0.01"};
  // The longest amounts take 19 characters with sign and point, so a width of 20 holds them.
  DbfTable table =
      DbfTable::Create(dir_ / "amounts.DBF", {{"SUMMA", DbfFieldType::kNumeric, 20, 2}}, CodePage::kWindows1251);
  for (const std::string& amount : amounts) table.Append({Value(amount)});
  table.Save();
  const DbfTable read = DbfTable::Open(dir_ / "amounts.DBF");
  FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV (ID, N) VALUES (?, ?)");
  for (std::size_t row = 0; row < read.RowCount(); ++row) {
    const Value cell = read.Get(row, 0);
    // Checked before the insert, so that a digit lost in reading the dBase file is told apart from
    // one lost on the way into the database.
    EXPECT_EQ(cell.ToText(), Value(amounts[row]).ToText()) << amounts[row];
    insert.Execute({static_cast<int>(row), cell});
    EXPECT_EQ(Select("CAST(N AS VARCHAR(40))", static_cast<int>(row)), std::vector<Value>{Value(amounts[row])});
  }
}

// A text goes into a BLOB SUB_TYPE TEXT column, whatever its character set,
// as into a VARCHAR column; binary BLOBs stay refused.
TEST_F(FbStatementTest, WritesTextsIntoTextBlobs) {
  FbStatement insert(*connection_, *transaction_, "INSERT INTO TEXTS (ID, T, W, U, R) VALUES (?, ?, ?, ?, ?)");
  // 27 characters, each with a single byte in Windows-1251, including the number sign and the
  // quotation marks. OCTET_LENGTH(R) below therefore expects 27.
  const std::string text = "Оплата по счёту №5 «срочно»";
  insert.Execute({1, text, text, text, text});
  // A number is written as its text, and an empty text stays an empty text instead of turning into
  // Null.
  insert.Execute({2, Value::Null(), 12, "", Value::Null()});
  FbStatement select(*connection_, *transaction_,
                     "SELECT CAST(T AS VARCHAR(100)), CAST(W AS VARCHAR(100)), CAST(U AS VARCHAR(100)),"
                     " CAST(CAST(R AS VARCHAR(100) CHARACTER SET OCTETS) AS VARCHAR(100) CHARACTER SET WIN1251),"
                     " OCTET_LENGTH(R) FROM TEXTS WHERE ID = ?");
  EXPECT_EQ(select.FetchFirst({1}), (std::vector<Value>{text, text, text, text, 27}));
  EXPECT_EQ(select.FetchFirst({2}), (std::vector<Value>{Value::Null(), "12", "", Value::Null(), Value::Null()}));

  // A text for a BLOB is limited to 4096 bytes, so 4097 letters are one too many. T is the second
  // parameter, hence the number in the message.
  EXPECT_EQ(test_support::FailureOf([&] {
              insert.Execute({3, std::string(4097, 'x'), "", "", ""});
            }),
            "arithmetic exception, numeric overflow, or string truncation -string right truncation -expected length "
            "4096, actual 4097 (parameter 2)");
  FbStatement binary(*connection_, *transaction_, "INSERT INTO TEXTS (ID, B) VALUES (?, ?)");
  // The column type decides here: the binary BLOB is refused whatever the value, and the message
  // names the parameter by its position from 1.
  EXPECT_EQ(test_support::FailureOf([&] {
              binary.Execute({4, 5});
            }),
            "Parameter 2 has type BLOB, which paytrans cannot fill");
}

TEST_F(FbStatementTest, ReportsAParameterCountMismatch) {
  FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV (ID, I) VALUES (?, ?)");
  EXPECT_EQ(insert.ParamCount(), 2u);
  // One value for two parameters is an error. The missing one is not taken as Null.
  EXPECT_THROW(insert.Execute({1}), Failure);
}

TEST_F(FbStatementTest, ReusesOneStatementForManyRowsAndVisitsThemInOrder) {
  FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV (ID, V) VALUES (?, ?)");
  for (int id = 1; id <= 5; ++id) insert.Execute({id, "row " + std::to_string(id)});

  FbStatement select(*connection_, *transaction_, "SELECT ID, V FROM CONV WHERE ID >= ? ORDER BY ID");
  EXPECT_EQ(select.ColumnCount(), 2u);
  EXPECT_EQ(select.ColumnName(1), "V");
  std::vector<Value> seen;
  // Returning false ends the visit after the current row. Row 4 is therefore already in `seen`,
  // while row 5 is never visited.
  select.ForEachRow({2}, [&](const std::vector<Value>& row) {
    seen.push_back(row[1]);
    return row[0] != Value(4);
  });
  EXPECT_EQ(seen, (std::vector<Value>{"row 2", "row 3", "row 4"}));
  // The visit above stopped before the last row, and the same statement must still run again with
  // new parameters. An ID without a row gives nullopt, not an empty row.
  EXPECT_EQ(select.FetchFirst({5}), (std::vector<Value>{5, "row 5"}));
  EXPECT_EQ(select.FetchFirst({6}), std::nullopt);
}

TEST_F(FbStatementTest, KeepsWorkingAcrossCommitAndNewTransaction) {
  FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV (ID) VALUES (?)");
  insert.Execute({1});
  transaction_->Commit();
  // The commit ended the transaction, so executing fails until Start is called. The prepared
  // statement itself survives and is used again below.
  EXPECT_THROW(insert.Execute({2}), Failure);
  transaction_->Start();
  insert.Execute({2});
  transaction_->Rollback();
  transaction_->Start();
  FbStatement count(*connection_, *transaction_, "SELECT COUNT(*) FROM CONV");
  // Row 1 was committed and row 2 rolled back, so one row is left.
  EXPECT_EQ(count.FetchFirst({}), (std::vector<Value>{1}));
}

TEST_F(FbStatementTest, ReturnsTheRowOfAnInsertReturning) {
  // FetchFirst both runs the insert and returns the row that RETURNING produces, so no separate
  // Execute is needed.
  FbStatement insert(*connection_, *transaction_, "INSERT INTO CONV (ID, N) VALUES (?, ?) RETURNING ID, N");
  EXPECT_EQ(insert.FetchFirst({7, 1.5}), (std::vector<Value>{7, 1.5}));
}

}  // namespace
}  // namespace paytrans
