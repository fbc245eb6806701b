/*
 * Pins the column order of the rows built for a payment header and a payment line. Sample structs
 * are filled, passed to HeaderLayout or LineLayout, and the resulting vector is compared position
 * by position, including positions that must stay empty. A column that moves, appears or vanishes
 * therefore fails here. The last test covers the small text helpers for months and integers.
 */
#include "import/target_layouts.h"

#include <gtest/gtest.h>

#include <map>

namespace paytrans {
namespace {

HeaderTransferValues SampleHeader() {
  HeaderTransferValues h;
  h.id = Value(std::int64_t{901});
  h.documentD = Value(46370.0);
  h.summa = Value(15000.5);
  h.acCazna = Value(std::int64_t{10});
  h.sourceFaci = Value(std::int64_t{100});
  h.destAccoun = Value(std::int64_t{20});
  h.progIndex = Value(std::int64_t{64});
  h.note = Value("Примечание");
  h.operaType = Value(std::int64_t{2});
  h.buhPay = Value(std::int64_t{5});
  h.payDate = Value(46371.0);
  h.payType = Value(std::int64_t{1});
  h.payPrior = Value(std::int64_t{5});
  h.taxNote = Value("Налог");
  h.nds = Value("НДС");
  h.docNumberText = "101";
  h.monthName = "Март";
  h.trustNumberText = "17";
  h.constant7 = 2;
  // Differs from payDate by 0.5, so position 19 cannot pass by receiving the payment date instead.
  h.creationTime = 46371.5;
  return h;
}

TEST(TargetLayoutsTest, HeaderLayoutsDifferOnlyWhereTheyShould) {
  const HeaderTransferValues h = SampleHeader();
  const auto ordinary = HeaderLayout(h, false);
  const auto cheque = HeaderLayout(h, true);
  ASSERT_EQ(ordinary.size(), 42u);
  ASSERT_EQ(cheque.size(), 42u);
  const std::map<std::size_t, Value> common = {
      {0, h.id},        {1, Value("101")}, {4, h.documentD}, {6, h.summa},    {7, h.acCazna},
      {8, h.sourceFaci}, {9, h.destAccoun}, {10, Value(2.0)}, {11, h.progIndex}, {15, h.note},
      {17, h.operaType}, {18, h.buhPay},   {19, Value(46371.5)}, {29, Value(0)}, {30, Value(0)}, {31, Value(0)}};
  // Position 14 is in both one-sided maps: an ordinary header puts payType there, a cheque puts 0.
  // The other positions are filled for one kind only, so 24 holds the month name for a cheque and
  // stays empty for an ordinary header.
  const std::map<std::size_t, Value> ordinaryOnly = {
      {2, h.payDate}, {14, h.payType}, {16, h.payPrior}, {34, h.taxNote}, {35, h.nds}};
  const std::map<std::size_t, Value> chequeOnly = {{14, Value(0)}, {24, Value("Март")}, {26, Value("17")}};
  for (std::size_t position = 0; position < 42; ++position) {
    auto expect = [&](const std::map<std::size_t, Value>& own, const std::vector<Value>& row) {
      // Starts as a default Value, so a position named in neither map is checked too: at position
      // 3 both rows must hold that default.
      Value expected;
      if (auto it = common.find(position); it != common.end()) expected = it->second;
      if (auto it = own.find(position); it != own.end()) expected = it->second;
      EXPECT_EQ(row[position], expected) << "position " << position;
    };
    expect(ordinaryOnly, ordinary);
    expect(chequeOnly, cheque);
  }
  // Checks the kind of the stored zero as well, separately from the equality above.
  EXPECT_TRUE(ordinary[29].IsInteger());
}

TEST(TargetLayoutsTest, LineLayoutPositions) {
  LineTransferValues l;
  l.id = Value(902.0);
  l.sourceFaci = Value(std::int64_t{100});
  l.sourceKvr = Value(std::int64_t{244});
  l.sourceKes = Value(std::int64_t{226});
  l.sourceKvs = Value(std::int64_t{801});
  l.sourceKcs = Value(std::int64_t{4219900});
  l.sourceKfs = Value(std::int64_t{702});
  l.sourceFac = Value(std::int64_t{0});
  l.surcMnstp = Value(std::int64_t{801});
  l.surFinSur = Value(std::int64_t{0});
  l.surFinTyp = Value(std::int64_t{2});
  l.direction = Value(std::int64_t{1});
  l.summa = Value(10.5);
  l.note = Value("Строка");
  l.progIndex = Value(std::int64_t{1});
  l.recordInd = Value(901.0);
  l.promise = Value(std::int64_t{3});
  l.constant7 = 2;
  l.creationTime = 46371.25;
  const auto row = LineLayout(l);
  ASSERT_EQ(row.size(), 41u);
  // Positions 0 to 13 in order, with a fixed 0 at 7 and constant7, set as 2, expected as 2.0 at
  // 13.
  const std::vector<Value> leading = {l.id,        l.sourceFaci, l.sourceKvr, l.sourceKes, l.sourceKvs,
                                      l.sourceKcs, l.sourceKfs,  Value(0),    l.sourceFac, l.surcMnstp,
                                      l.surFinSur, l.surFinTyp,  l.direction, Value(2.0)};
  for (std::size_t i = 0; i < leading.size(); ++i) EXPECT_EQ(row[i], leading[i]) << i;
  for (std::size_t i = 14; i <= 26; ++i) EXPECT_EQ(row[i], Value(0)) << i;
  EXPECT_EQ(row[27], l.summa);
  EXPECT_EQ(row[30], l.note);
  EXPECT_EQ(row[31], l.progIndex);
  EXPECT_EQ(row[32], l.recordInd);
  EXPECT_EQ(row[33], Value(46371.25));
  EXPECT_EQ(row[37], l.promise);
  // These eight complete the 41 positions, after 0 to 27, 30 to 33 and 37 above.
  for (std::size_t i : {28, 29, 34, 35, 36, 38, 39, 40}) EXPECT_TRUE(row[i].IsNull()) << i;
}

TEST(TargetLayoutsTest, MonthNamesAndNumberTexts) {
  const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                         "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(MonthName(month), names[month - 1]);
  // A month outside 1 to 12 gives an empty string, not a failure.
  for (int month : {0, 13, -1}) EXPECT_EQ(MonthName(month), "") << month;
  EXPECT_EQ(IntegerText(1234), "1234");
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-56), "-56");
}

}  // namespace
}  // namespace paytrans
