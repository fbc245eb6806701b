/*
 * Reduces a document to a digest that does not depend on number formatting, outer blanks or line
 * order. ContentOf gathers cells with their names and kinds, Normalised gives each a canonical
 * text, Encoded joins these with length prefixes, and DigestOf sorts the lines and hashes the
 * whole. Field names, their order within a header or line, and the leading tag are hashed as well,
 * so changing any of them changes the digest of an unchanged document. DocumentMonth shares only
 * the date conversion.
 */
#include "exchange/document_digest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/decimal.h"
#include "base/sha256.h"

namespace paytrans {

namespace {

struct CivilDate {
  int year, month, day;
};

// Days from 1 January 0001 to 30 December 1899 and to 31 December 9999.
constexpr double kFirstDay = -693593, kLastDay = 2958465;

// The civil date of a whole day number (Howard Hinnant's algorithm, counted
// from 1 March 0000; 30 December 1899 is day 693899 of that count).
std::optional<CivilDate> DateOf(const Value& day) {
  if (day.IsNull() || day.IsText()) return std::nullopt;
  const double value = day.ToFloat();
  // The range is checked before the cast to long, which is undefined for a double that does not
  // fit. A day with a fraction, such as 45000.5, is no date here.
  if (!std::isfinite(value) || value < kFirstDay || value > kLastDay || value != std::floor(value)) return std::nullopt;
  // Day 2 traced: z 693901, era 4, doe 109513, yoe 299, doy 306, mp 10, which gives day 1 of month
  // 1. Years in this count start in March, so January and February belong to the next civil year:
  // 299 + 1600 + 1 = 1900.
  const long z = static_cast<long>(value) + 693899;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long dayOfMonth = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yoe + era * 400 + (month <= 2);
  return CivilDate{static_cast<int>(year), static_cast<int>(month), static_cast<int>(dayOfMonth)};
}

// Blanks inside the text stay; a text of blanks alone becomes empty.
std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// A number as its shortest exact decimal text: 1.5, 1.50 and 1.500000 all
// read "1.5", 7 and 7.0 read "7".
std::string NumberText(const Value& value) {
  if (value.IsNull()) return "null";
  // The prefix keeps the text 12 apart from the number 12, and the text null apart from Null.
  if (value.IsText()) return "text:" + Trimmed(value.Text());
  Decimal number;
  if (value.IsInteger()) {
    number = {value.Integer(), 0};
  } else if (value.IsDecimal()) {
    number = value.DecimalNumber();
  } else {
    // The shortest text that reads back as the same double holds the digits
    // the file's field held.
    std::array<char, 400> text{};
    // A finite double in fixed notation takes fewer than 350 characters even at the smallest
    // magnitudes, so the buffer is large enough.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value.Float(), std::chars_format::fixed);
    const std::string_view digits(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
    const std::optional<Decimal> exact = ParseDecimal(digits);
    // What ParseDecimal does not take is compared by the text to_chars wrote.
    if (!exact) return std::string(digits);
    number = *exact;
  }
  std::string text = DecimalText(number);
  // Negative zero equals zero, so both must read the same.
  return text == "-0" ? "0" : text;
}

std::string Normalised(const DigestField& field) {
  switch (field.kind) {
    case DigestKind::kText:
      return field.value.IsNull() ? std::string() : Trimmed(field.value.ToText());
    case DigestKind::kDate:
      // A value that names no whole day falls through to NumberText: 45000.5 reads "45000.5" and
      // Null reads "null", so it still counts in the digest instead of failing.
      if (const std::optional<CivilDate> date = DateOf(field.value)) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
        return text;
      }
      break;
    case DigestKind::kNumber:
      break;
  }
  return NumberText(field.value);
}

// Each part with its length in front, so that no text can pass for a
// boundary between parts.
void AppendPart(std::string& out, std::string_view part) {
  // The parts "ab" and "c" give 2:ab1:c, while "a" and "bc" give 1:a2:bc, though their plain joins
  // are equal.
  out += std::to_string(part.size());
  out += ':';
  out += part;
}

std::string Encoded(const std::vector<DigestField>& fields) {
  std::string out;
  for (const DigestField& field : fields) {
    AppendPart(out, field.name);
    AppendPart(out, Normalised(field));
  }
  return out;
}

}  // namespace

std::string DigestOf(const DocumentContent& document) {
  std::vector<std::string> lines;
  lines.reserve(document.lines.size());
  for (const std::vector<DigestField>& line : document.lines) lines.push_back(Encoded(line));
  // Sorting works on the encoded texts, after normalisation, so lines that differ only in
  // formatting take the same place. Duplicates are kept.
  std::sort(lines.begin(), lines.end());
  std::string all = "paytrans document 1\n";
  AppendPart(all, Encoded(document.header));
  AppendPart(all, std::to_string(lines.size()));
  for (const std::string& line : lines) AppendPart(all, line);
  return HexText(Sha256(all));
}

// The caller chooses the lines: nothing here checks that a line's RECORDIND names the header in
// `row`. The order of `lineRows` has no effect on the digest.
DocumentContent ContentOf(const CaptionTable& caption, std::size_t row, const DetailTable& detail,
                          const std::vector<std::size_t>& lineRows) {
  using enum DigestKind;
  const CaptionColumns& h = caption.Columns();
  DocumentContent document;
  const auto header = [&](std::string_view name, DigestKind kind, std::size_t column) {
    document.header.push_back({name, kind, caption.Get(row, column)});
  };
  header("DOCNUMBER", kNumber, h.docNumber);
  header("DOCUMENTD", kDate, h.documentD);
  header("SUMMA", kNumber, h.summa);
  header("SOURCEACC", kText, h.sourceAcc);
  header("SOURCEFACI", kNumber, h.sourceFaci);
  header("INNKAZNA", kText, h.innKazna);
  header("INNPOLUCH", kText, h.innPoluch);
  header("RS", kText, h.rs);
  header("PROGINDEX", kNumber, h.progIndex);
  header("NOTE", kText, h.note);
  header("PERIOD", kText, h.period);
  header("TRUSTNUMBE", kNumber, h.trustNumbe);
  header("PAYDATE", kDate, h.payDate);
  header("PAYPRIOR", kNumber, h.payPrior);
  header("NDS", kText, h.nds);
  header("TAXNOTE", kText, h.taxNote);

  const DetailColumns& d = detail.Columns();
  // Fields the producer writes that the run neither reads nor writes, when
  // the file has them.
  const std::optional<std::size_t> surcSbKes = detail.Table().FindField("SURCSBKES");
  const std::optional<std::size_t> paySymbol = detail.Table().FindField("PAYSYMBOL");
  for (const std::size_t lineRow : lineRows) {
    std::vector<DigestField>& line = document.lines.emplace_back();
    const auto field = [&](std::string_view name, std::size_t column) {
      // NOTE is the one line field compared as text; the rest go through NumberText.
      line.push_back({name, column == d.note ? kText : kNumber, detail.Get(lineRow, column)});
    };
    field("SOURCEFACI", d.sourceFaci);
    field("SOURCEKVR", d.sourceKvr);
    field("SOURCEKES", d.sourceKes);
    field("SOURCEKVS", d.sourceKvs);
    field("SOURCEKCS", d.sourceKcs);
    field("SOURCEKFS", d.sourceKfs);
    // A missing column adds no part at all, not even its name, so the digest differs from that of
    // a file where the column exists but is empty.
    if (surcSbKes) field("SURCSBKES", *surcSbKes);
    field("DIRECTION", d.direction);
    field("SUMMA", d.summa);
    if (paySymbol) field("PAYSYMBOL", *paySymbol);
    field("NOTE", d.note);
    field("PROGINDEX", d.progIndex);
    field("PROMISE", d.promise);
  }
  return document;
}

std::optional<int> DocumentMonth(const Value& day) {
  if (day.IsNull() || day.IsText()) return std::nullopt;
  const double value = day.ToFloat();
  if (!std::isfinite(value) || value < kFirstDay || value > kLastDay) return std::nullopt;
  // DateOf takes whole days only, so the time of day is cut off first: 46082.75 becomes 46082, 1
  // March 2026, and the result is 2026 * 100 + 3 = 202603.
  const std::optional<CivilDate> date = DateOf(Value(std::floor(value)));
  if (!date) return std::nullopt;
  return date->year * 100 + date->month;
}

}  // namespace paytrans
