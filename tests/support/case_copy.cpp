/*
 * Makes a private copy of a test case and writes a settings file that points at it. CaseIn fixes
 * the file names, CopyCase clears and refills a folder laid out that way, and CaseCopy does this
 * in its own temporary folder.
 */
#include "tests/support/case_copy.h"

#include <fstream>
#include <stdexcept>

namespace paytrans::test_support {

CaseFiles CaseIn(const std::filesystem::path& folder) { return CaseFiles{folder / "target.fdb", folder / "exchange"}; }

CaseFiles CopyCase(const CaseFiles& from, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const CaseFiles to = CaseIn(folder);
  // Both removals accept a missing path. They are needed because copy_file refuses an existing
  // target and a recursive copy would leave old exchange files among the new ones.
  std::filesystem::remove(to.database);
  std::filesystem::remove_all(to.exchange);
  std::filesystem::copy_file(from.database, to.database);
  std::filesystem::copy(from.exchange, to.exchange, std::filesystem::copy_options::recursive);
  return to;
}

CaseCopy::CaseCopy(const std::filesystem::path& from, const std::filesystem::path& exchangeFrom)
    : config(dir / "paytrans.ini") {
  const CaseFiles copy = CopyCase(CaseFiles{from, exchangeFrom}, dir.Path());
  database = copy.database;
  exchange = copy.exchange;
  std::ofstream ini(config);
  ini << "[1c]\npath = " << exchange.string() << "\n[tolm]\nserver = " << database.string() << "\nuser = sysdba\n";
  // A failed open or write also shows up here, since the stream keeps its error state.
  if (!ini.flush()) throw std::runtime_error("cannot write " + config.string());
}

}  // namespace paytrans::test_support
