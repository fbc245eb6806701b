#include "import/import_run.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "demo/demo_folder.h"
#include "demo/exchange_layout.h"
#include "import/clean_up_exchange.h"
#include "tests/support/cheque.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_text.h"
#include "tests/support/import_fixture.h"

namespace paytrans {
namespace {

using demo::Line;
using demo::OrdinaryHeader;
using demo::With;
using test_support::Cheque;
using test_support::ImportFixture;
using test_support::RowsOf;

std::vector<std::string> Ids(const std::vector<std::vector<Value>>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.at(0).ToText() + (row.size() > 1 ? ">" + row.at(1).ToText() : ""));
  return ids;
}

TEST(ImportRunTest, OneDocumentUpToTheEndOfValidation) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 1));

  const RunContext context = fixture.Validate().context;

  EXPECT_EQ(context.headerIdOffset, 900u);
  EXPECT_EQ(context.lineIdOffset, 901u);
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR", "ACCAZNA", "DESTACCOUN", "PAYTYPE", "OPERATYPE", "BUHPAY"}),
            std::vector<std::string>{"ID=901 ERROR= ACCAZNA=10 DESTACCOUN=20 PAYTYPE=1 OPERATYPE=1 BUHPAY=5"});
  EXPECT_EQ(
      RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR", "SOURCEFAC", "SURCMNSTP", "SURFINSUR", "SURFINTYP"}),
      (std::vector<std::string>{"ID=902 RECORDIND=901 ERROR= SOURCEFAC=0 SURCMNSTP=801 SURFINSUR=0 SURFINTYP=2",
                                "ID=903 RECORDIND=901 ERROR= SOURCEFAC=0 SURCMNSTP=801 SURFINSUR=0 SURFINTYP=2"}));
}

TEST(ImportRunTest, OneDocumentEndToEnd) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 1));
  const std::int64_t before = fixture.Generator();

  fixture.Run();

  EXPECT_EQ(Ids(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500")), std::vector<std::string>{"901"});
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900 ORDER BY ID")),
            (std::vector<std::string>{"902>901", "903>901"}));
  EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);
  EXPECT_EQ(fixture.Detail().LiveRowCount(), 0u);
  EXPECT_EQ(fixture.Generator() - before, 3);
  EXPECT_FALSE(std::filesystem::exists(fixture.exchange / ".paytrans"));
}

// A line that fails a check keeps its whole document out of the target and
// in the exchange tables, for a later run once it is corrected: a classifier
// and an unknown facial account alike.
TEST(ImportRunTest, ARejectedLineKeepsTheWholeDocument) {
  const struct {
    const char* field;
    int value;
    const char* text;
  } cases[] = {{"SOURCEKCS", 999, "Неверный КЦСР"}, {"SOURCEFACI", 998, "Неверный Л.С."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(Line(1, 1));
    fixture.AddLine(With(Line(2, 1), c.field, c.value));

    fixture.Run();

    EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").empty());
    EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINDETAIL WHERE ID > 900").empty());
    EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}),
              std::vector<std::string>{"ID=901 ERROR=" + std::string(c.text)});
    EXPECT_EQ(
        RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR"}),
        (std::vector<std::string>{"ID=902 RECORDIND=901 ERROR=", "ID=903 RECORDIND=901 ERROR=" + std::string(c.text)}));

    // The next run keeps the document as it is, every line with it.
    fixture.Run();
    EXPECT_EQ(RowsOf(fixture.Caption(), {"ID"}), std::vector<std::string>{"ID=1801"});
    EXPECT_EQ(RowsOf(fixture.Detail(), {"RECORDIND"}), (std::vector<std::string>{"RECORDIND=1801", "RECORDIND=1801"}));
  }
}

// Target tables whose columns carry other names and types than the demo's
// (but for ID):
// texts everywhere but for dates, so that each position shows what it got;
// FACIALFINCAPTION has a 43rd column that must stay empty.
std::string GenericTargetTables() {
  auto columns = [](int count, std::initializer_list<int> dates, std::initializer_list<int> stamps) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const bool date = std::find(dates.begin(), dates.end(), i) != dates.end();
      const bool stamp = std::find(stamps.begin(), stamps.end(), i) != stamps.end();
      // The program finds the highest ID by the column's name, ID.
      text += (i ? ", P" + std::to_string(i) : std::string("ID INTEGER NOT NULL PRIMARY KEY")) +
              (i == 0  ? ""
               : date  ? " DATE"
               : stamp ? " TIMESTAMP"
                       : " VARCHAR(300)");
    }
    return text;
  };
  return "DROP TABLE FACIALFINCAPTION; DROP TABLE FACIALFINDETAIL;"
         "CREATE TABLE FACIALFINCAPTION (" +
         columns(43, {2, 4}, {19}) +
         ");"
         "CREATE TABLE FACIALFINDETAIL (" +
         columns(41, {}, {33}) + ");";
}

// The value at each position of the only row of `table` as text; dates as
// their day numbers.
std::vector<std::string> Positions(const ImportFixture& fixture, const std::string& table, const std::string& where) {
  std::vector<std::string> texts;
  const auto rows = fixture.Query("SELECT * FROM " + table + " WHERE " + where);
  for (const Value& v : rows.at(0)) texts.push_back(v.IsNull() ? "NULL" : v.ToText());
  return texts;
}

TEST(ImportRunTest, HeaderAndLineLayoutsByPosition) {
  ImportFixture fixture(GenericTargetTables());
  fixture.AddHeader(With(With(OrdinaryHeader(1, -7, 15000.5, "Оплата"), "PAYTYPE", 9), "TAXNOTE", "Налог"));
  fixture.AddHeader(With(With(Cheque(2, 0, 300), "TRUSTNUMBE", -17), "DOCNUMBER", Value::Null()));
  fixture.AddLine(With(With(Line(1, 1, 10.25, "Строка"), "PROMISE", 4), "SURCSBKES", 77));

  fixture.Run();

  const auto ordinary = Positions(fixture, "FACIALFINCAPTION", "ID = 1");
  const auto chequeRow = Positions(fixture, "FACIALFINCAPTION", "ID = 2");
  const auto line = Positions(fixture, "FACIALFINDETAIL", "ID = 3");
  // With the target empty, the offsets are 0: IDs stay 1 and 2, the line's 1
  // becomes 3 (the line offset is the last header's ID).
  const std::vector<std::string> ordinaryExpected = {
      "1",    "-7",   "46371", "NULL",   "46370", "NULL", "15000.5", "10", "100",  "20",   "2",     "1",
      "NULL", "NULL", "1",     "Оплата", "5",     "1",    "5",       "*",  "NULL", "NULL", "NULL",  "NULL",
      "NULL", "NULL", "NULL",  "NULL",   "NULL",  "0",    "0",       "0",  "NULL", "NULL", "Налог", "НДС не облагается",
      "NULL", "NULL", "NULL",  "NULL",   "NULL",  "NULL", "NULL"};
  const std::vector<std::string> chequeExpected = {
      "2",    "0",    "NULL", "NULL", "46370", "NULL", "300",  "10",   "100",  "30",   "2",
      "64",   "NULL", "NULL", "0",    "Чек",   "NULL", "2",    "5",    "*",    "NULL", "NULL",
      "NULL", "NULL", "Март", "NULL", "-17",   "NULL", "NULL", "0",    "0",    "0",    "NULL",
      "NULL", "NULL", "NULL", "NULL", "NULL",  "NULL", "NULL", "NULL", "NULL", "NULL"};
  const std::vector<std::string> lineExpected = {
      "3",    "100",  "244",    "226", "801", "4219900", "702",  "0",    "0",    "801", "0",    "2",    "1",   "2",
      "0",    "0",    "0",      "0",   "0",   "0",       "0",    "0",    "0",    "0",   "0",    "0",    "0",   "10.25",
      "NULL", "NULL", "Строка", "1",   "1",   "*",       "NULL", "NULL", "NULL", "4",   "NULL", "NULL", "NULL"};
  ASSERT_EQ(ordinary.size(), ordinaryExpected.size());
  ASSERT_EQ(line.size(), lineExpected.size());
  for (std::size_t i = 0; i < ordinary.size(); ++i) {
    if (ordinaryExpected[i] == "*") continue;
    EXPECT_EQ(ordinary[i], ordinaryExpected[i]) << "ordinary position " << i;
    EXPECT_EQ(chequeRow[i], chequeExpected[i]) << "cheque position " << i;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (lineExpected[i] != "*") {
      EXPECT_EQ(line[i], lineExpected[i]) << "line position " << i;
    }
  }

  // The creation times: today's, with no fraction of a second.
  for (const std::string& created : {ordinary[19], chequeRow[19], line[33]}) {
    const double seconds = std::stod(created) * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3) << created;
    EXPECT_GT(std::stod(created), 46000);
  }
}

TEST(ImportRunTest, ChequeMonthsFromPeriod) {
  struct Case {
    const char* period;
    const char* month;
  } cases[] = {{"3", "Март"}, {"12", "Декабрь"}, {"0", ""}, {"13", ""}, {"-1", ""}};
  ImportFixture fixture;
  int id = 1;
  for (const auto& c : cases) fixture.AddHeader(Cheque(id++, 1, 100, "Чек", c.period));
  fixture.Run();
  const auto rows = fixture.Query("SELECT MONTHNAME FROM FACIALFINCAPTION WHERE ID > 500 ORDER BY ID");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0].ToText(), cases[i].month) << cases[i].period;
}

TEST(ImportRunTest, InterleavedLinesKeepTheirOrder) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddHeader(OrdinaryHeader(2));
  for (auto [line, header] : {std::pair{5, 1}, {1, 2}, {4, 1}, {2, 2}}) fixture.AddLine(Line(line, header));

  fixture.Run();

  // New rows of one table in one transaction lie in the order they were appended.
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900 ORDER BY RDB$DB_KEY")),
            (std::vector<std::string>{"907>901", "903>902", "906>901", "904>902"}));
}

// A document goes over once its header and every one of its lines are
// checked, wherever its lines lie, while the documents checked before go to
// the database meanwhile. Here the first document's last line is the last
// row of detail.DBF, thousands of rows after its first: the document goes
// whole, stays whole with its error, or a fault in that last line ends the
// run with nothing written, and the documents between go over exactly once
// in every case but the last.
TEST(ImportRunTest, ADocumentWhoseLastLineEndsTheTableGoesWholeOrStaysWhole) {
  constexpr int kDocuments = 1500;  // three lines each: several steps of the checks
  const struct {
    const char* name;
    demo::Fields lastLine;
    std::string failure;    // empty: the run ends well
    std::string rejection;  // the first document's ERROR, empty when it goes over
  } cases[] = {
      {"goes whole", Line(3, 1), "", ""},
      {"stays whole", With(Line(3, 1), "SOURCEKCS", 999), "", "Неверный КЦСР"},
      {"ends the run", With(Line(3, 1), "SOURCEKFS", Value::Null()),
       "Invalid variant type conversion: detail.DBF, row 4500, field SOURCEKFS", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFixture fixture;
    std::vector<demo::Fields> headers, lines{Line(1, 1)};
    for (int document = 1; document <= kDocuments; ++document) {
      headers.push_back(OrdinaryHeader(document, document));
      if (document > 1)
        for (int line = 0; line < 3; ++line) lines.push_back(Line(10 * document + line, document));
    }
    lines.push_back(Line(2, 1));
    lines.push_back(c.lastLine);
    fixture.AddHeaders(headers);
    fixture.AddLines(lines);
    const std::string bytes = fixture.ExchangeBytes();

    EXPECT_EQ(test_support::FailureOf([&] { fixture.Run(); }), c.failure.empty() ? "(no failure)" : c.failure);

    const auto imported = fixture.Query("SELECT COUNT(*), COUNT(DISTINCT ID) FROM FACIALFINCAPTION WHERE ID > 500");
    const auto importedLines = fixture.Query(
        "SELECT COUNT(*), COUNT(DISTINCT ID), SUM(CASE WHEN CAPTIONID = 901 THEN 1 ELSE 0 END) "
        "FROM FACIALFINDETAIL WHERE ID > 900");
    if (!c.failure.empty()) {
      EXPECT_EQ(imported[0][0].ToInteger(), 0);
      EXPECT_EQ(importedLines[0][0].ToInteger(), 0);
      EXPECT_EQ(fixture.ExchangeBytes(), bytes);
      continue;
    }
    const bool goes = c.rejection.empty();
    const std::int64_t documents = goes ? kDocuments : kDocuments - 1;
    EXPECT_EQ(imported[0][0].ToInteger(), documents);
    EXPECT_EQ(imported[0][1].ToInteger(), documents);
    EXPECT_EQ(importedLines[0][0].ToInteger(), 3 * documents);
    EXPECT_EQ(importedLines[0][1].ToInteger(), 3 * documents);
    EXPECT_EQ(importedLines[0][2].IsNull() ? 0 : importedLines[0][2].ToInteger(), goes ? 3 : 0);
    if (goes) {
      EXPECT_EQ(fixture.Caption().LiveRowCount(), 0u);
      EXPECT_EQ(fixture.Detail().LiveRowCount(), 0u);
    } else {
      EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}), std::vector<std::string>{"ID=901 ERROR=" + c.rejection});
      EXPECT_EQ(RowsOf(fixture.Detail(), {"RECORDIND", "ERROR"}),
                (std::vector<std::string>{
                    "RECORDIND=901 ERROR=", "RECORDIND=901 ERROR=", "RECORDIND=901 ERROR=" + c.rejection}));
    }
  }
}

TEST(ImportRunTest, CleanUpKeepsRejectedDocumentsAndDropsOrphans) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));                                   // transferred
  fixture.AddHeader(With(OrdinaryHeader(2), "INNPOLUCH", "7799999999"));  // rejected
  fixture.AddLine(Line(1, 1));                                            // transferred: deleted
  fixture.AddLine(With(Line(2, 1), "ERROR", "Старая ошибка"));            // own error, header gone: kept
  fixture.AddLine(Line(3, 2));                                            // header rejected: kept
  fixture.AddLine(With(Line(4, 2), "ERROR", "Своя ошибка"));              // both rejected: kept
  fixture.AddLine(Line(5, 70));                                           // orphan: deleted
  fixture.AddLine(With(Line(6, 71), "ERROR", "Своя ошибка"));             // orphan with error: deleted

  fixture.Run();

  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}), std::vector<std::string>{"ID=902 ERROR=Получателя нет в базе"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"ID", "RECORDIND", "ERROR"}),
            (std::vector<std::string>{"ID=904 RECORDIND=901 ERROR=Старая ошибка",
                                      "ID=905 RECORDIND=902 ERROR=", "ID=906 RECORDIND=902 ERROR=Своя ошибка"}));
  EXPECT_EQ(Ids(fixture.Query("SELECT ID, CAPTIONID FROM FACIALFINDETAIL WHERE ID > 900")),
            std::vector<std::string>{"903>901"});

  // The next run renumbers what stayed; the line whose header went over now
  // names no header and goes as an orphan.
  fixture.Run();
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID"}), std::vector<std::string>{"ID=1805"});
  EXPECT_EQ(RowsOf(fixture.Detail(), {"RECORDIND", "ERROR"}),
            (std::vector<std::string>{"RECORDIND=1805 ERROR=", "RECORDIND=1805 ERROR=Своя ошибка"}));
}

// The bytes of an exchange file on disk, and their parts.
std::string FileBytes(const std::filesystem::path& file) { return test_support::FileText(file); }

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned Word16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Writes `raw` (right-aligned, as dBase keeps numbers) into `field` of `row`
// of an exchange file on disk, byte for byte: values the program itself
// would never write.
void PatchField(const std::filesystem::path& file, std::size_t row, const std::string& field, const std::string& raw) {
  const DbfTable table = DbfTable::Open(file);
  const DbfField& f = table.Fields()[table.Field(field)];
  std::string bytes = FileBytes(file);
  const std::size_t at = Word16(bytes, 8) + row * Word16(bytes, 10) + 1 + f.offset;
  bytes.replace(at, static_cast<std::size_t>(f.width), std::string(f.width - raw.size(), ' ') + raw);
  WriteBytes(file, bytes);
}

void PatchByte(const std::filesystem::path& file, std::size_t at, char value) {
  std::string bytes = FileBytes(file);
  bytes[at] = value;
  WriteBytes(file, bytes);
}

// Lays an exchange file out afresh, empty, with the producer's layout
// changed by `change`, in `page`.
void Relayout(const std::filesystem::path& file, std::vector<DbfFieldSpec> layout,
              const std::function<void(std::vector<DbfFieldSpec>&)>& change, CodePage page = CodePage::kWindows1251) {
  change(layout);
  DbfTable::Create(file, layout, page).Save();
}

void SetType(std::vector<DbfFieldSpec>& layout, const std::string& name, DbfFieldType type, int width) {
  for (auto& field : layout)
    if (field.name == name) field = DbfFieldSpec{name, type, width, 0};
}

// Files the program cannot read as they are meant are refused at start-up:
// nothing of the run happens, not even the advance of G_SHARED.
TEST(ImportRunTest, UnreadableExchangeFilesAreRefusedBeforeAnythingChanges) {
  const struct {
    const char* name;
    std::function<void(ImportFixture&)> before;  // lays the files out before the rows go in
    std::function<void(ImportFixture&)> after;   // edits them afterwards
    std::string message;                         // {exchange} stands for the exchange folder
  } cases[] = {
      {"caption ID typed C",
       [](ImportFixture& f) {
         Relayout(f.exchange / "caption.DBF", demo::CaptionLayout(),
                  [](auto& l) { SetType(l, "ID", DbfFieldType::kCharacter, 10); });
       },
       [](ImportFixture&) {},
       "caption.DBF: field ID is of type C, but paytrans reads a number from it: it must be of type N or F"},
      {"detail RECORDIND typed C",
       [](ImportFixture& f) {
         Relayout(f.exchange / "detail.DBF", demo::DetailLayout(),
                  [](auto& l) { SetType(l, "RECORDIND", DbfFieldType::kCharacter, 10); });
       },
       [](ImportFixture&) {},
       "detail.DBF: field RECORDIND is of type C, but paytrans reads a number from it: it must be of type N or F"},
      {"detail SUMMA typed C",
       [](ImportFixture& f) {
         Relayout(f.exchange / "detail.DBF", demo::DetailLayout(),
                  [](auto& l) { SetType(l, "SUMMA", DbfFieldType::kCharacter, 15); });
       },
       [](ImportFixture&) {},
       "detail.DBF: field SUMMA is of type C, but paytrans reads a number from it: it must be of type N or F"},
      {"a code page the program does not know", [](ImportFixture&) {},
       [](ImportFixture& f) { PatchByte(f.exchange / "caption.DBF", 29, '\x03'); },
       "caption.DBF is written in a code page paytrans cannot read: its language driver byte is 0x03, but paytrans "
       "reads only 0x00, 0x57 and 0xC9 (Windows-1251) and 0x26 and 0x65 (CP866)"},
      {"a line beyond the record count", [](ImportFixture&) {},
       [](ImportFixture& f) { PatchByte(f.exchange / "detail.DBF", 4, '\x01'); },
       "detail.DBF in {exchange} is still being written by another program (a whole row follows the rows its header "
       "counts). Nothing was imported; wait until that program has finished, then start paytrans again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFixture fixture;
    c.before(fixture);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddLine(Line(1, 1));
    fixture.AddLine(Line(2, 1));
    c.after(fixture);
    const std::string bytes = fixture.ExchangeBytes();
    const std::int64_t generator = fixture.Generator();

    const std::string failure = test_support::FailureOf([&] { fixture.Run(); });

    std::string expected = c.message;
    if (const auto at = expected.find("{exchange}"); at != std::string::npos)
      expected.replace(at, std::strlen("{exchange}"), fixture.exchange.string());
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    EXPECT_EQ(fixture.Generator(), generator);
    EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").empty());
  }
}

// A value the run cannot use as it stands ends the run before anything is
// written: a fraction where a whole number belongs, an ID that would leave
// its 32 bits, an amount lost to asterisks (named with its document's
// number, as the accountant finds it in the producing program).
TEST(ImportRunTest, NumbersTheRunCannotUseEndItBeforeAnythingIsWritten) {
  const struct {
    const char* file;
    const char* field;
    std::size_t row;
    std::string raw;
    std::string message;
  } cases[] = {
      {"caption.DBF", "ID", 0, "1.5", "caption.DBF: field ID in row 1 holds 1.5, which is not a whole number"},
      {"detail.DBF", "RECORDIND", 1, "1.5",
       "detail.DBF: field RECORDIND in row 2 holds 1.5, which is not a whole number"},
      {"detail.DBF", "ID", 0, "2.25", "detail.DBF: field ID in row 1 holds 2.25, which is not a whole number"},
      {"caption.DBF", "ID", 0, "4294967000",
       "caption.DBF: field ID in row 1 holds 4294967000, which would be 4294967900 after renumbering, beyond the 32 "
       "bits of an ID (0 to 4294967295)"},
      {"caption.DBF", "ID", 0, "-901",
       "caption.DBF: field ID in row 1 holds -901, which would be -1 after renumbering, beyond the 32 bits of an ID "
       "(0 to 4294967295)"},
      {"detail.DBF", "RECORDIND", 1, "4294967000",
       "detail.DBF: field RECORDIND in row 2 holds 4294967000, which would be 4294967900 after renumbering, beyond "
       "the 32 bits of an ID (0 to 4294967295)"},
      {"caption.DBF", "SUMMA", 0, "***************",
       "caption.DBF: field SUMMA (N 15.2) in row 1 holds asterisks: the number was too wide for the field when it "
       "was written (document number 101)"},
      {"detail.DBF", "SUMMA", 1, "*****",
       "detail.DBF: field SUMMA (N 15.2) in row 2 holds asterisks: the number was too wide for the field when it "
       "was written (document number 101)"},
      {"caption.DBF", "DOCNUMBER", 0, "12x",
       "caption.DBF: field DOCNUMBER (N 10.0) in row 1 holds \"12x\", which is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ImportFixture fixture;
    fixture.AddHeader(OrdinaryHeader(1, 101));
    fixture.AddLine(Line(1, 1));
    fixture.AddLine(Line(2, 1));
    PatchField(fixture.exchange / c.file, c.row, c.field, c.raw);
    const std::string bytes = fixture.ExchangeBytes();

    EXPECT_EQ(test_support::FailureOf([&] { fixture.Run(); }), c.message);

    EXPECT_EQ(fixture.ExchangeBytes(), bytes);
    EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500").empty());
    EXPECT_TRUE(fixture.Query("SELECT ID FROM FACIALFINDETAIL WHERE ID > 900").empty());
  }
}

// The amounts of a rejected document are not used, so asterisks there end
// nothing: the document waits in the exchange tables as it was.
TEST(ImportRunTest, AsterisksInARejectedDocumentAreLeftAlone) {
  ImportFixture fixture;
  fixture.AddHeader(OrdinaryHeader(1));
  fixture.AddHeader(With(OrdinaryHeader(2), "INNPOLUCH", "7799999999"));
  fixture.AddLine(Line(1, 1));
  fixture.AddLine(Line(2, 2));
  PatchField(fixture.exchange / "caption.DBF", 1, "SUMMA", "***************");
  PatchField(fixture.exchange / "detail.DBF", 1, "SUMMA", "***************");

  fixture.Run();

  EXPECT_EQ(Ids(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500")), std::vector<std::string>{"901"});
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}), std::vector<std::string>{"ID=902 ERROR=Получателя нет в базе"});
  const DbfTable detail = fixture.Detail();
  ASSERT_EQ(detail.LiveRowCount(), 1u);
  ASSERT_TRUE(detail.IsDeleted(0));
  EXPECT_EQ(test_support::FailureOf([&] { detail.Get(1, detail.Field("SUMMA")); }),
            "detail.DBF: field SUMMA (N 15.2) in row 2 holds asterisks: the number was too wide for the field when it "
            "was written");
}

// A text the target's character set cannot hold rejects its document alone,
// with a text naming the field, instead of failing every run.
TEST(ImportRunTest, ATextTheTargetCannotHoldRejectsItsDocument) {
  const struct {
    CodePage page;
    const char* file;
    std::size_t row;
    std::string raw;  // written at the start of NOTE
    const char* headerError;
    const char* lineErrors;  // of the lines left, each after a '|'
  } cases[] = {
      {CodePage::kWindows1251, "caption.DBF", 0,
       "a\x98"
       "b",
       "Недопустимый символ в поле NOTE", "||"},
      {CodePage::kCp866, "detail.DBF", 1, "\xDA\xC4\xBF \xB3", "Недопустимый символ в поле NOTE",
       "||Недопустимый символ в поле NOTE"},
      {CodePage::kCp866, "caption.DBF", 0, "\xC9\xCD\xBB", "Недопустимый символ в поле NOTE", "||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    ImportFixture fixture;
    demo::CreateEmptyExchange(fixture.exchange, c.page);
    fixture.AddHeader(OrdinaryHeader(1));
    fixture.AddHeader(OrdinaryHeader(2));
    fixture.AddLine(Line(1, 1));
    fixture.AddLine(Line(2, 1));
    fixture.AddLine(Line(3, 2));
    std::string bytes = FileBytes(fixture.exchange / c.file);
    const DbfTable table = DbfTable::Open(fixture.exchange / c.file);
    bytes.replace(Word16(bytes, 8) + c.row * Word16(bytes, 10) + 1 + table.Fields()[table.Field("NOTE")].offset,
                  c.raw.size(), c.raw);
    WriteBytes(fixture.exchange / c.file, bytes);

    fixture.Run();

    EXPECT_EQ(Ids(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500")), std::vector<std::string>{"902"});
    EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}),
              std::vector<std::string>{"ID=901 ERROR=" + std::string(c.headerError)});
    std::string lineErrors;
    for (const std::string& row : RowsOf(fixture.Detail(), {"ERROR"})) lineErrors += "|" + row.substr(6);
    EXPECT_EQ(lineErrors, c.lineErrors);
  }
}

// An ERROR field narrower than a rejection text takes its beginning, as the
// producer's platform cuts a text to its field, and the run goes on.
TEST(ImportRunTest, RejectionTextsAreCutToANarrowErrorField) {
  ImportFixture fixture;
  Relayout(fixture.exchange / "caption.DBF", demo::CaptionLayout(),
           [](auto& l) { SetType(l, "ERROR", DbfFieldType::kCharacter, 12); });
  Relayout(fixture.exchange / "detail.DBF", demo::DetailLayout(),
           [](auto& l) { SetType(l, "ERROR", DbfFieldType::kCharacter, 5); });
  fixture.AddHeader(With(OrdinaryHeader(1), "SOURCEFACI", 999));
  fixture.AddHeader(OrdinaryHeader(2));
  fixture.AddHeader(OrdinaryHeader(3));
  fixture.AddLine(Line(1, 2));
  fixture.AddLine(With(Line(2, 2), "SOURCEKCS", 999));
  fixture.AddLine(Line(3, 3));

  fixture.Run();

  EXPECT_EQ(Ids(fixture.Query("SELECT ID FROM FACIALFINCAPTION WHERE ID > 500")), std::vector<std::string>{"903"});
  EXPECT_EQ(RowsOf(fixture.Caption(), {"ID", "ERROR"}),
            (std::vector<std::string>{"ID=901 ERROR=Неверный Л.С", "ID=902 ERROR=Неверный КЦС"}));
  EXPECT_EQ(RowsOf(fixture.Detail(), {"RECORDIND", "ERROR"}),
            (std::vector<std::string>{"RECORDIND=902 ERROR=", "RECORDIND=902 ERROR=Невер"}));
}

// Text columns of the appended tables declared as BLOB SUB_TYPE TEXT take
// their texts as VARCHAR columns do.
TEST(ImportRunTest, TextsGoIntoBlobTextColumns) {
  const std::string blobs =
      "ALTER TABLE FACIALFINCAPTION DROP NOTE; ALTER TABLE FACIALFINCAPTION ADD NOTE BLOB SUB_TYPE TEXT;"
      "ALTER TABLE FACIALFINCAPTION ALTER NOTE POSITION 16;"
      "ALTER TABLE FACIALFINCAPTION DROP TAXNOTE; ALTER TABLE FACIALFINCAPTION ADD TAXNOTE BLOB SUB_TYPE TEXT;"
      "ALTER TABLE FACIALFINCAPTION ALTER TAXNOTE POSITION 35;"
      "ALTER TABLE FACIALFINDETAIL DROP NOTE; ALTER TABLE FACIALFINDETAIL ADD NOTE BLOB SUB_TYPE 1 CHARACTER SET "
      "WIN1251; ALTER TABLE FACIALFINDETAIL ALTER NOTE POSITION 31;";
  ImportFixture fixture(blobs);
  fixture.AddHeader(With(OrdinaryHeader(1, 7, 100, "Оплата по счёту №5"), "TAXNOTE", "Налог"));
  fixture.AddLine(Line(1, 1, 100, "Строка «первая»"));
  fixture.AddLine(Line(2, 1, 50, ""));

  fixture.Run();

  const auto header = fixture.Query(
      "SELECT CAST(NOTE AS VARCHAR(300)), CAST(TAXNOTE AS VARCHAR(300)) FROM FACIALFINCAPTION WHERE ID = 901");
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0][0], Value("Оплата по счёту №5"));
  EXPECT_EQ(header[0][1], Value("Налог"));
  const auto lines = fixture.Query("SELECT CAST(NOTE AS VARCHAR(300)) FROM FACIALFINDETAIL WHERE ID > 900 ORDER BY ID");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][0], Value("Строка «первая»"));
  EXPECT_EQ(lines[1][0], Value::Null());
}

}  // namespace
}  // namespace paytrans
