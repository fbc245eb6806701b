/*
 * Pins down which differences between two payment documents the digest must see and which it must
 * ignore. One group of cases edits a document built in memory and compares its digest with the
 * unedited one. Another builds contents from rows of exchange tables through ContentOf, so
 * choosing the fields is tested together with the digest. The conversion of a day number to a
 * month is checked on its own.
 */
#include "exchange/document_digest.h"

#include <gtest/gtest.h>

#include "demo/demo_documents.h"
#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using enum DigestKind;

// The two line amounts add up to the header's 150.5. NDS stands right after NOTE, which the case
// that moves a letter across the field boundary depends on.
DocumentContent Sample() {
  return {{{"DOCNUMBER", kNumber, 7},
           {"DOCUMENTD", kDate, 46100},
           {"SUMMA", kNumber, 150.5},
           {"NOTE", kText, "Оплата"},
           {"NDS", kText, "НДС"},
           {"TRUSTNUMBE", kNumber, Value::Null()}},
          {{{"SOURCEKCS", kNumber, 4219900}, {"SUMMA", kNumber, 100.25}, {"NOTE", kText, "Строка 1"}},
           {{"SOURCEKCS", kNumber, 4219900}, {"SUMMA", kNumber, 50.25}, {"NOTE", kText, "Строка 2"}}}};
}

// `document` with the value of `name` in its header, or in line `line`,
// replaced.
DocumentContent Changed(DocumentContent document, std::string_view name, Value value, int line = -1) {
  auto& fields = line < 0 ? document.header : document.lines.at(static_cast<std::size_t>(line));
  // A name that matches no field leaves the document as it was, so a misspelt name would let a
  // case expecting equality pass without testing anything.
  for (DigestField& field : fields)
    if (field.name == name) field.value = value;
  return document;
}

TEST(DocumentDigestTest, EqualAfterNormalisationAndOtherwiseNot) {
  const std::string sample = DigestOf(Sample());
  EXPECT_EQ(sample.size(), 64u);
  DocumentContent swapped = Sample();
  std::swap(swapped.lines[0], swapped.lines[1]);
  DocumentContent doubled = Sample();
  // The copy adds no new distinct line, so the digest has to count repeated lines and not just
  // collect different ones.
  doubled.lines.push_back(doubled.lines[0]);
  DocumentContent fewer = Sample();
  fewer.lines.pop_back();
  // Both texts are still present, but "Строка 2" now goes with 100.25 and "Строка 1" with 50.25,
  // so fields must be digested as part of their line.
  DocumentContent moved = Changed(Changed(Sample(), "NOTE", "Строка 2", 0), "NOTE", "Строка 1", 1);

  const struct {
    const char* what;
    DocumentContent document;
    // Decimal{15050, 2} is 150.50 and Decimal{1002500, 4} is 100.2500, hence equal to the sample's
    // amounts. In the last case "ОплатаН" + "ДС" joins to the same letters as "Оплата" + "НДС", so
    // the digest must keep field boundaries.
    bool same;
  } cases[] = {
      {"the lines in another order", swapped, true},
      {"an amount as an exact decimal", Changed(Sample(), "SUMMA", Decimal{15050, 2}), true},
      {"a whole number as a float", Changed(Sample(), "DOCNUMBER", 7.0), true},
      {"a day number as a float", Changed(Sample(), "DOCUMENTD", 46100.0), true},
      {"a text with blanks around it", Changed(Sample(), "NOTE", "  Оплата \t"), true},
      {"a line's amount as an exact decimal", Changed(Sample(), "SUMMA", Decimal{1002500, 4}, 0), true},
      {"another amount", Changed(Sample(), "SUMMA", 150.51), false},
      {"another date", Changed(Sample(), "DOCUMENTD", 46101), false},
      {"another text", Changed(Sample(), "NOTE", "Оплата."), false},
      {"a text's letter case", Changed(Sample(), "NOTE", "оплата"), false},
      {"0 for an empty number", Changed(Sample(), "TRUSTNUMBE", 0), false},
      {"a line's code", Changed(Sample(), "SOURCEKCS", 4219901, 1), false},
      {"a line given twice", doubled, false},
      {"a line fewer", fewer, false},
      {"texts swapped between lines", moved, false},
      {"a text's end moved into the next field", Changed(Changed(Sample(), "NOTE", "ОплатаН"), "NDS", "ДС"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestOf(c.document) == sample, c.same) << c.what;
}

TEST(DocumentDigestTest, MonthOfADayNumber) {
  const struct {
    Value day;
    // Year times 100 plus month: day 46082 is 1 March 2026, giving 202603, and 46081 is the last
    // day of February. A fraction of a day is ignored; null, text and a number far out of range
    // give no month.
    std::optional<int> month;
  } cases[] = {{46082, 202603},         {46082.75, 202603}, {46081, 202602}, {2, 190001}, {Value::Null(), std::nullopt},
               {"46082", std::nullopt}, {1e9, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(DocumentMonth(c.day), c.month) << c.day.ToText();
}

// Read from the files: the same document under new IDs, with the fields a
// run fills in and an error text, has the digest it had; a field the
// producer wrote changes it.
TEST(DocumentDigestTest, TheProducersFieldsOfTheFiles) {
  using demo::Line;
  using demo::OrdinaryHeader;
  using demo::With;
  test_support::ImportFixture fixture;
  fixture.AddHeaders({OrdinaryHeader(1, 5),
                      With(With(With(OrdinaryHeader(2, 5), "ERROR", "Неверный Л.С."), "ACCAZNA", 10), "BUHPAY", 5),
                      OrdinaryHeader(3, 6)});
  // Document 2 has its amounts as 40 then 60, the reverse of document 1, so their equal digests
  // also need line order to be ignored.
  fixture.AddLines({Line(1, 1, 60), Line(2, 1, 40), Line(3, 2, 40),
                    With(With(Line(4, 2, 60), "SURCMNSTP", 801), "ERROR", "x"), Line(5, 3, 60), Line(6, 3, 40)});
  const CaptionTable caption(fixture.Caption());
  const DetailTable detail(fixture.Detail());

  // The numbers are row positions counted from 0, not IDs: header row 0 goes with detail rows 0
  // and 1.
  const std::string first = DigestOf(ContentOf(caption, 0, detail, {0, 1}));
  EXPECT_EQ(DigestOf(ContentOf(caption, 1, detail, {2, 3})), first);
  EXPECT_NE(DigestOf(ContentOf(caption, 2, detail, {4, 5})), first);
  EXPECT_NE(DigestOf(ContentOf(caption, 0, detail, {0})), first);
}

}  // namespace
}  // namespace paytrans
