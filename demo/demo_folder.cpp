/*
 * Lays out the two sides of a demo: a target database made from an SQL script, and an exchange
 * folder with caption.DBF for headers and detail.DBF for lines. Rows come from the builders in
 * demo_documents as lists of names and values, and AppendByName puts them into the column order of
 * the table.
 */
#include "demo/demo_folder.h"

#include <fstream>
#include <sstream>

#include "base/failure.h"
#include "demo/demo_documents.h"
#include "demo/exchange_layout.h"
#include "target_database/program_objects.h"

namespace paytrans::demo {

std::string ReadDemoFile(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(PAYTRANS_DEMO_DIR) / name;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void CreateTargetDatabase(const std::filesystem::path& file, bool forcedWrites) {
  FbConnection::CreateDatabase(file, "SYSDBA", forcedWrites);
  const auto target = FbConnection::Open(ConnectionParams{file.string(), "SYSDBA", ""});
  target->ExecuteScript(ReadDemoFile("target_schema.sql"));
  // The objects are looked up in the database itself, so the schema script must have run first.
  PrepareProgramObjects(*target, FindProgramObjects(*target), {});
}

// Starts with one default value per column and fills in the named ones, so the order of `fields`
// does not matter and a repeated name keeps its last value.
std::size_t AppendByName(DbfTable& table, const Fields& fields) {
  std::vector<Value> values(table.Fields().size());
  for (const auto& [name, value] : fields) values.at(table.Field(name)) = value;
  return table.Append(values);
}

void CreateEmptyExchange(const std::filesystem::path& folder, CodePage page) {
  std::filesystem::create_directories(folder);
  DbfTable::Create(folder / "caption.DBF", CaptionLayout(), page).Save();
  DbfTable::Create(folder / "detail.DBF", DetailLayout(), page).Save();
}

// Header IDs run from 1 to 11 and line IDs from 1 to 12; a document number is the header's ID plus
// 100. The second argument of Line is the ID of its header. Where a document has lines, they add
// up to its sum, as 10000.50 + 5000 = 15000.50 for header 1.
void WriteDemoExchange(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  DbfTable caption = DbfTable::Create(folder / "caption.DBF", CaptionLayout(), CodePage::kWindows1251);
  DbfTable detail = DbfTable::Create(folder / "detail.DBF", DetailLayout(), CodePage::kWindows1251);

  // Valid documents: an ordinary payment order and a cheque.
  AppendByName(caption, OrdinaryHeader(1, 101, 15000.50, "Оплата по договору № 12 за канцтовары"));
  AppendByName(detail, Line(1, 1, 10000.50, "Бумага"));
  AppendByName(detail, Line(2, 1, 5000, "Картриджи"));
  Fields cheque = OrdinaryHeader(2, 102, 3000, "Чек на хозяйственные расходы");
  cheque = With(With(With(cheque, "PROGINDEX", 64), "PERIOD", "3"), "TRUSTNUMBE", 17);
  cheque = With(With(cheque, "INNPOLUCH", Value::Null()), "RS", Value::Null());
  AppendByName(caption, cheque);
  AppendByName(detail, Line(3, 2, 3000, "Хозяйственные расходы"));

  // Headers the target's reference tables reject.
  AppendByName(caption, With(OrdinaryHeader(3, 103, 100, "Неизвестный лицевой счёт"), "SOURCEFACI", 999));
  AppendByName(detail, Line(4, 3, 100, "Строка документа с неверным л/с"));
  AppendByName(caption,
               With(OrdinaryHeader(4, 104, 200, "Чужой счёт казначейства"), "SOURCEACC", "40101810000000000999"));
  AppendByName(caption, With(OrdinaryHeader(5, 105, 300, "Получатель не заведён"), "INNPOLUCH", "7799999999"));

  // Documents whose lines fail: one for each classifier, one for the facial account.
  struct Rejection {
    const char* field;
    int badCode;
  } rejections[] = {{"SOURCEKVR", 999}, {"SOURCEKES", 999}, {"SOURCEKVS", 999}, {"SOURCEKCS", 999}, {"SOURCEKFS", 999}};
  int id = 6;
  int lineId = 5;
  for (const auto& r : rejections) {
    AppendByName(caption, OrdinaryHeader(id, 100 + id, 400, "Документ с неверным кодом классификации"));
    AppendByName(detail, With(Line(lineId++, id, 400, "Неверный код"), r.field, r.badCode));
    ++id;
  }
  AppendByName(caption, OrdinaryHeader(id, 100 + id, 700, "Одна строка с неверным л/с"));
  AppendByName(detail, Line(lineId++, id, 500, "Верная строка"));
  AppendByName(detail, With(Line(lineId++, id, 200, "Строка с неверным л/с"), "SOURCEFACI", 998));

  // A line whose header is gone.
  AppendByName(detail, Line(lineId, 99, 1, "Строка без документа"));

  caption.Save();
  detail.Save();
}

}  // namespace paytrans::demo
