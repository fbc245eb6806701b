// Writes the seed corpus of the fuzz targets into the folder named on the
// command line, from the demo's own documents, layouts and settings:
//   dbf_table/   the demo exchange files, the same in CP866, empty ones, and
//                a table of every column type with a deleted row
//   validation/  the demo documents as validation_fuzz reads them, in both
//                code pages
//   settings/    settings files as the README and the demo write them
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "demo/demo_folder.h"
#include "demo/exchange_layout.h"
#include "exchange/exchange_tables.h"

namespace paytrans {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The same rows in a table of the same layout in another code page.
DbfTable InCodePage(const DbfTable& from, const fs::path& path, CodePage page,
                    const std::vector<DbfFieldSpec>& layout) {
  DbfTable to = DbfTable::Create(path, layout, page);
  for (std::size_t row = 0; row < from.RowCount(); ++row) {
    std::vector<Value> values;
    for (std::size_t field = 0; field < from.Fields().size(); ++field) values.push_back(from.Get(row, field));
    to.Append(values);
  }
  return to;
}

// The records of a table file: the bytes between its header and its end mark.
std::string Records(const DbfTable& table, const std::string& bytes) {
  const std::size_t header = 32 + 32 * table.Fields().size() + 1;
  const DbfField& last = table.Fields().back();
  return bytes.substr(header, table.RowCount() * (1 + last.offset + static_cast<std::size_t>(last.width)));
}

std::string ValidationInput(bool dos, const fs::path& caption, const fs::path& detail) {
  const std::string captionBytes = ReadBytes(caption);
  const std::string detailBytes = ReadBytes(detail);
  const DbfTable captionTable = DbfTable::Open(caption);
  std::string input(1, dos ? '\1' : '\0');
  input += static_cast<char>(captionTable.RowCount());
  return input + Records(captionTable, captionBytes) + Records(DbfTable::Open(detail), detailBytes);
}

void WriteCorpus(const fs::path& out, const fs::path& work) {
  const fs::path demo = work / "demo";
  demo::WriteDemoExchange(demo);
  const fs::path dos = work / "dos";
  fs::create_directories(dos);
  InCodePage(DbfTable::Open(demo / "caption.DBF"), dos / "caption.DBF", CodePage::kCp866, demo::CaptionLayout()).Save();
  InCodePage(DbfTable::Open(demo / "detail.DBF"), dos / "detail.DBF", CodePage::kCp866, demo::DetailLayout()).Save();
  demo::CreateEmptyExchange(work / "empty866", CodePage::kCp866);

  const fs::path dbf = out / "dbf_table";
  for (const char* name : {"caption.DBF", "detail.DBF"}) {
    WriteBytes(dbf / (std::string("demo-1251-") + name), ReadBytes(demo / name));
    WriteBytes(dbf / (std::string("demo-866-") + name), ReadBytes(dos / name));
    WriteBytes(dbf / (std::string("empty-866-") + name), ReadBytes(work / "empty866" / name));
  }
  DbfTable kinds = DbfTable::Create(work / "kinds.dbf",
                                    {{"NAME", DbfFieldType::kCharacter, 12},
                                     {"SUMMA", DbfFieldType::kNumeric, 12, 2},
                                     {"ID", DbfFieldType::kNumeric, 10},
                                     {"RATE", DbfFieldType::kFloat, 8, 3},
                                     {"DAY", DbfFieldType::kDate, 8},
                                     {"PAID", DbfFieldType::kLogical, 1}},
                                    CodePage::kWindows1251);
  kinds.Append({"Иванов", 1500.25, 42, -0.125, "20240131", "T"});
  kinds.Append({"  blanks", -7, Value::Null(), 3.5, Value::Null(), "?"});
  kinds.Append({"gone", 0.5, 1, 0, "19991231", "n"});
  kinds.Delete(2);
  kinds.Save();
  WriteBytes(dbf / "kinds.dbf", ReadBytes(work / "kinds.dbf"));

  WriteBytes(out / "validation" / "demo-1251", ValidationInput(false, demo / "caption.DBF", demo / "detail.DBF"));
  WriteBytes(out / "validation" / "demo-866", ValidationInput(true, dos / "caption.DBF", dos / "detail.DBF"));

  const fs::path settings = out / "settings";
  WriteBytes(settings / "readme.ini",
             "[1c]\npath = /folder/with/caption.DBF/and/detail.DBF\n[tolm]\n"
             "server = C:\\Program Files\\Varnel\\TOLM\\DataBase\\Tolmbase.gdb\nuser = sysdba\npassword =\n");
  WriteBytes(settings / "demo.ini", "[1c]\npath = exchange\n\n[tolm]\nserver = /tmp/demo-run/tolm.fdb\n");
  WriteBytes(settings / "comments.ini",
             "; exchange with the producer\r\n[1C]\r\nPath = /srv/exchange \r\n\r\n# login\r\n[Tolm]\r\n"
             "server = dbserver/3050:/var/lib/firebird/data/tolmbase.gdb\r\nUSER = clerk\r\npassword = p=w;x\r\n"
             "[other]\r\nanything = at all\r\n");
}

}  // namespace
}  // namespace paytrans

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_corpus FOLDER\n";
    return 2;
  }
  const auto work = std::filesystem::temp_directory_path() / "paytrans-fuzz-corpus";
  std::filesystem::remove_all(work);
  paytrans::WriteCorpus(argv[1], work);
  std::filesystem::remove_all(work);
  return 0;
}
