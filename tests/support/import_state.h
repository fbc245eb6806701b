#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "firebird/fb_connection.h"

namespace paytrans::test_support {

// What an import may change, read from the target database file and the
// exchange folder, for checks that a run happened wholly, once, or not at all.
struct ImportState {
  // FACIALFINCAPTION and FACIALFINDETAIL in ID order, each row as
  // "COLUMN=value ..." of every column but CREATED, the moment of the insert.
  std::vector<std::string> headers;
  std::vector<std::string> lines;
  // The live rows of caption.DBF and detail.DBF in file order, every field.
  std::vector<std::string> caption;
  std::vector<std::string> detail;
  // Whether the exchange folder holds a .paytrans folder (a run's journal).
  bool staged = false;

  bool operator==(const ImportState&) const = default;
};

// Reads the state through the engine inside this process; the attachment is
// gone when this returns, so a child process may open the file next.
ImportState ReadImportState(const std::filesystem::path& database, const std::filesystem::path& exchange);
// The same through a login, as to a database on a server.
ImportState ReadImportState(const ConnectionParams& database, const std::filesystem::path& exchange);

// The rows `sql` yields from `database`, each as its values joined by "|".
std::vector<std::string> QueryRows(const std::filesystem::path& database, const std::string& sql);
std::vector<std::string> QueryRows(const ConnectionParams& database, const std::string& sql);

// For test failure messages.
void PrintTo(const ImportState& state, std::ostream* out);

}  // namespace paytrans::test_support
