#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace paytrans::testing {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ExchangeBytes(const std::filesystem::path& exchange) {
  return FileText(exchange / "caption.DBF") + "|" + FileText(exchange / "detail.DBF");
}

}  // namespace paytrans::testing
