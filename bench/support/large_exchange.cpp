/*
 * Generates the exchange tables of a case as a repeatable pseudo-random stream of documents.
 * WriteExchange takes two documents at a time from one DocumentMaker, appends their headers to the
 * caption table and their lines to the detail table, and saves both tables at the end. The fault
 * of a document is drawn first and then steers both its header and its lines. INNs, account
 * numbers and codes are computed from an index by the same functions that fill the target
 * database, so the two sides agree without reading each other.
 */
#include "bench/support/large_exchange.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "demo/demo_folder.h"
#include "demo/exchange_layout.h"

namespace paytrans::bench {

namespace {

// What, if anything, is wrong with a document; about one in a hundred per
// kind of line fault, two in a hundred per kind of header fault.
enum class Fault { kNone, kCheque, kFacial, kTreasury, kRecipient, kKvr, kKesr, kKvsr, kKcsr, kKfsr, kLineFacial };

// The bounds are cumulative and must rise, since the first one above the roll wins: a roll of 2065
// leaves 65, passes 20, 40 and 60 and gives kKvr, while 150 to 999 give kNone.
Fault PickFault(unsigned roll) {
  static constexpr std::pair<unsigned, Fault> kShares[] = {
      {20, Fault::kFacial},      {40, Fault::kTreasury}, {60, Fault::kRecipient}, {70, Fault::kKvr},
      {80, Fault::kKesr},        {90, Fault::kKvsr},     {100, Fault::kKcsr},     {110, Fault::kKfsr},
      {120, Fault::kLineFacial}, {150, Fault::kCheque}};
  for (const auto& [below, fault] : kShares)
    if (roll % 1000 < below) return fault;
  return Fault::kNone;
}

// One document before it goes into the tables.
struct Document {
  demo::Fields header;
  std::vector<demo::Fields> lines;
};

class DocumentMaker {
 public:
  explicit DocumentMaker(const CaseSize& size) : size_(size), random_(20261214) {}

  // The documents share one random stream, so adding, removing or moving a draw changes everything
  // generated after it.
  Document Make(int headerId, int& nextLineId) {
    const Fault fault = PickFault(random_());
    // A missing facial account goes into the header and into its lines alike.
    const int facial = fault == Fault::kFacial ? kMissingFacialAccount : FacialAccountId(Pick(size_.facialAccounts));
    Document doc;
    doc.lines.reserve(size_.linesPerHeader);
    double total = 0;
    const int faultyLine = Pick(size_.linesPerHeader);
    for (int l = 0; l < size_.linesPerHeader; ++l) {
      // Gives amounts from 1.00 to 10000.99; the header is made after the loop because it carries
      // their sum.
      const double summa = (100 + Pick(1000000)) / 100.0;
      total += summa;
      // One line at most gets a line fault; header faults are passed on too, but match none of
      // MakeLine's tests.
      doc.lines.push_back(MakeLine(nextLineId++, headerId, facial, summa, l == faultyLine ? fault : Fault::kNone));
    }
    doc.header = MakeHeader(headerId, facial, total, fault);
    return doc;
  }

  // Returns 0 to count - 1; count is the divisor, so it must be above zero.
  int Pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

 private:
  demo::Fields MakeHeader(int id, int facial, double total, Fault fault) {
    using demo::With;
    demo::Fields h = demo::OrdinaryHeader(id, id, total, "Оплата по договору поставки, счёт-фактура");
    const int treasury = Pick(kTreasuries);
    // Indexes below kTreasuries are the treasuries, so recipients come from the rest and the case
    // needs more organizations than kTreasuries.
    const int recipient = kTreasuries + Pick(size_.organizations - kTreasuries);
    const int account = Pick(size_.accountsPerOrganization);
    h = With(h, "DOCUMENTD", 46340.0 + Pick(30));
    h = With(h, "SOURCEFACI", facial);
    h = With(h, "INNKAZNA", OrganizationInn(treasury));
    h = With(h, "SOURCEACC",
             fault == Fault::kTreasury ? std::string(kMissingAccount)
                                       : AccountNumber(size_, treasury, Pick(size_.accountsPerOrganization)));
    h = With(h, "INNPOLUCH", fault == Fault::kRecipient ? std::string(kMissingInn) : OrganizationInn(recipient));
    h = With(h, "RS", AccountNumber(size_, recipient, account));
    // Comes after the recipient fields are set, because a cheque leaves INNPOLUCH and RS null.
    if (fault == Fault::kCheque) {
      h = With(With(h, "PROGINDEX", 64), "PERIOD", std::to_string(1 + Pick(12)));
      h = With(With(With(h, "TRUSTNUMBE", 1 + Pick(500)), "INNPOLUCH", Value::Null()), "RS", Value::Null());
    }
    return h;
  }

  demo::Fields MakeLine(int id, int header, int facial, double summa, Fault fault) {
    using demo::With;
    demo::Fields l = demo::Line(id, header, summa, "Поставка товаров по договору");
    const auto code = [&](Fault bad) {
      return fault == bad ? kMissingShortCode : ShortCode(Pick(size_.codesPerClassifier));
    };
    l = With(l, "SOURCEFACI", fault == Fault::kLineFacial ? kMissingFacialAccount : facial);
    l = With(l, "SOURCEKVR", code(Fault::kKvr));
    l = With(l, "SOURCEKES", code(Fault::kKesr));
    l = With(l, "SOURCEKVS", code(Fault::kKvsr));
    l = With(l, "SOURCEKCS", fault == Fault::kKcsr ? kMissingKcsr : KcsrCode(Pick(size_.codesPerClassifier)));
    l = With(l, "SOURCEKFS", code(Fault::kKfsr));
    return l;
  }

  // Held by reference, so the CaseSize must outlive the maker.
  const CaseSize& size_;
  std::minstd_rand random_;
};

// Appends the lines of two documents alternately, as a producer that writes
// lines in entry order does.
void AppendInterleaved(DbfTable& detail, const Document& a, const Document& b) {
  // Runs to the longer document's length; once the shorter one is used up, the rest of the longer
  // follows in order.
  for (std::size_t i = 0; i < std::max(a.lines.size(), b.lines.size()); ++i) {
    if (i < a.lines.size()) demo::AppendByName(detail, a.lines[i]);
    if (i < b.lines.size()) demo::AppendByName(detail, b.lines[i]);
  }
}

}  // namespace

ExchangeCounts WriteExchange(const std::filesystem::path& folder, const CaseSize& size, int scale) {
  std::filesystem::create_directories(folder);
  DbfTable caption = DbfTable::Create(folder / "caption.DBF", demo::CaptionLayout(), CodePage::kWindows1251);
  DbfTable detail = DbfTable::Create(folder / "detail.DBF", demo::DetailLayout(), CodePage::kWindows1251);
  DocumentMaker maker(size);
  const int headers = size.headersPerScale * scale;
  int nextLineId = 1;
  for (int id = 1; id + 1 <= headers; id += 2) {
    const Document a = maker.Make(id, nextLineId);
    const Document b = maker.Make(id + 1, nextLineId);
    demo::AppendByName(caption, a.header);
    demo::AppendByName(caption, b.header);
    // IDs here are odd, so this holds for 1, 21, 41 and so on, one pair in ten.
    if (id % 20 == 1) {
      AppendInterleaved(detail, a, b);
    } else {
      for (const auto& line : a.lines) demo::AppendByName(detail, line);
      for (const auto& line : b.lines) demo::AppendByName(detail, line);
    }
    // Adds a stray line after IDs 999, 1999 and so on; headers + id lies above every header ID
    // written, as 2999 does for 2000 headers.
    if (id % 1000 == 999) demo::AppendByName(detail, demo::Line(nextLineId++, headers + id, 1, "Строка без документа"));
  }
  caption.Save();
  detail.Save();
  // The line count includes the stray lines, so it can exceed headers times linesPerHeader.
  return ExchangeCounts{caption.RowCount(), detail.RowCount()};
}

}  // namespace paytrans::bench
