#include "target_database/target_layouts.h"

#include <map>

#include <gtest/gtest.h>

#include "tests/support/sample_transfer_values.h"

namespace paytrans {
namespace {

using test_support::SampleHeader;
using test_support::SampleLine;

TEST(TargetLayoutsTest, HeaderLayoutsDifferOnlyWhereTheyShould) {
  const HeaderTransferValues h = SampleHeader();
  const auto ordinary = HeaderLayout(h, false);
  const auto cheque = HeaderLayout(h, true);
  ASSERT_EQ(ordinary.size(), 42u);
  ASSERT_EQ(cheque.size(), 42u);
  const std::map<std::size_t, Value> common = {
      {0, h.id},         {1, Value("101")}, {4, h.documentD},     {6, h.summa},      {7, h.acCazna},
      {8, h.sourceFaci}, {9, h.destAccoun}, {10, Value(2.0)},     {11, h.progIndex}, {15, h.note},
      {17, h.operaType}, {18, h.buhPay},    {19, Value(46371.5)}, {29, Value(0)},    {30, Value(0)},
      {31, Value(0)}};
  const std::map<std::size_t, Value> ordinaryOnly = {
      {2, h.payDate}, {14, h.payType}, {16, h.payPrior}, {34, h.taxNote}, {35, h.nds}};
  const std::map<std::size_t, Value> chequeOnly = {{14, Value(0)}, {24, Value("Март")}, {26, Value("17")}};
  for (std::size_t position = 0; position < 42; ++position) {
    auto expect = [&](const std::map<std::size_t, Value>& own, const std::vector<Value>& row) {
      Value expected;
      if (auto it = common.find(position); it != common.end()) expected = it->second;
      if (auto it = own.find(position); it != own.end()) expected = it->second;
      EXPECT_EQ(row[position], expected) << "position " << position;
    };
    expect(ordinaryOnly, ordinary);
    expect(chequeOnly, cheque);
  }
  EXPECT_TRUE(ordinary[29].IsInteger());
}

TEST(TargetLayoutsTest, LineLayoutPositions) {
  const LineTransferValues l = SampleLine();
  const auto row = LineLayout(l);
  ASSERT_EQ(row.size(), 41u);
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
  for (std::size_t i : {28, 29, 34, 35, 36, 38, 39, 40}) EXPECT_TRUE(row[i].IsNull()) << i;
}

TEST(TargetLayoutsTest, MonthNamesAndNumberTexts) {
  const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                         "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(MonthName(month), names[month - 1]);
  for (int month : {0, 13, -1}) EXPECT_EQ(MonthName(month), "") << month;
  EXPECT_EQ(IntegerText(1234), "1234");
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-56), "-56");
}

}  // namespace
}  // namespace paytrans
