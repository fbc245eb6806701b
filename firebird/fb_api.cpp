#include "firebird/fb_api.h"

#include <array>

#include "base/code_page.h"

namespace paytrans {

namespace {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (lead >= 0xF8) {
      return false;
    } else if (lead >= 0xF0) {
      extra = 3;
    } else if (lead >= 0xE0) {
      extra = 2;
    } else if (lead >= 0xC0) {
      extra = 1;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

Firebird::IMaster* FbMaster() {
  static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
  return master;
}

std::string FbMessage(const Firebird::FbException& error) {
  std::array<char, 4096> buffer{};
  FbMaster()->getUtilInterface()->formatStatus(buffer.data(), buffer.size() - 1, error.getStatus());
  std::string text(buffer.data());
  // The engine puts each status line on its own line; the user sees one line.
  for (char& c : text)
    if (c == '\n') c = ' ';
  // Names and values inside the message come in the connection's character
  // set; a text that is already UTF-8 (a file path, say) is left alone.
  if (!IsUtf8(text)) text = DecodeToUtf8(text, CodePage::kWindows1251);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string FbSqlText(const std::string& sql) {
  auto bytes = EncodeFromUtf8(sql, CodePage::kWindows1251);
  if (!bytes)
    throw Failure("The SQL statement has characters that Windows-1251 cannot represent: " + sql);
  return std::move(*bytes);
}

}  // namespace paytrans
