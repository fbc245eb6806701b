/*
 * Gathers bytes for the tests to search and compare; a file that cannot be opened gives the same
 * empty text as an empty file.
 */
#include "tests/support/file_text.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace paytrans::test_support {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    // A read may bring less than a full buffer, so only the n bytes that arrived are appended.
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string ExchangeBytes(const std::filesystem::path& exchange) {
  return FileText(exchange / "caption.DBF") + "|" + FileText(exchange / "detail.DBF");
}

}  // namespace paytrans::test_support
