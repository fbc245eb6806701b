#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Other programs' view of dBase tables, for tests: Debian's python3-dbf writes
// tables as the producing accounting system does, python3-dbfread reads what
// paytrans leaves behind. Both run under /usr/bin/python3.
namespace paytrans::test_support {

// Runs `script` with /usr/bin/python3 -c and returns what it printed on
// standard output. A non-zero exit throws std::runtime_error with the script's
// standard error, which fails the test that called it.
std::string RunPython(const std::string& script);

// `text` as a Python string literal, safe for any UTF-8 text or path.
std::string PythonString(std::string_view text);

// One row for WritePeerTable: `values` is a Python dict literal keyed by
// lower-case field names, e.g. {'id': 5, 'name': 'Иванов'}; fields left out
// are written blank. `deleted` puts the deleted mark on the row.
struct PeerRow {
  std::string values;
  bool deleted = false;
};

// Writes a dBase III table with python3-dbf. `fields` is its field list, e.g.
// "ID N(10,0); NAME C(20)"; `codePage` is "cp1251" or "cp866".
void WritePeerTable(const std::filesystem::path& path, const std::string& fields, const std::string& codePage,
                    const std::vector<PeerRow>& rows);

// What python3-dbfread reads from a table: one JSON object per row, fields in
// file order with their names as stored, text decoded by the language driver
// byte, blank numbers as null, dates as "YYYY-MM-DD", non-ASCII characters
// kept as they are. E.g. {"ID": 5, "NAME": "Иванов", "SUMMA": null}.
struct PeerTable {
  std::vector<std::string> records;  // live rows, in file order
  std::vector<std::string> deleted;  // rows with the deleted mark, in file order
};
PeerTable ReadPeerTable(const std::filesystem::path& path);

}  // namespace paytrans::test_support
