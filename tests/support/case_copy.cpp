#include "tests/support/case_copy.h"

#include <fstream>
#include <stdexcept>

namespace paytrans::testing {

CaseCopy::CaseCopy(const std::filesystem::path& from, const std::filesystem::path& exchangeFrom)
    : database(dir / "target.fdb"), exchange(dir / "exchange"), config(dir / "paytrans.ini") {
  std::filesystem::copy_file(from, database);
  std::filesystem::copy(exchangeFrom, exchange, std::filesystem::copy_options::recursive);
  std::ofstream ini(config);
  ini << "[1c]\npath = " << exchange.string() << "\n[tolm]\nserver = " << database.string() << "\nuser = sysdba\n";
  if (!ini.flush()) throw std::runtime_error("cannot write " + config.string());
}

}  // namespace paytrans::testing
