#include "firebird/fb_api.h"

#include <array>

#include "base/code_page.h"
#include "base/text.h"
#include "base/utf8.h"

namespace paytrans {

namespace {

constexpr const char* kSqlNot1251 =
    PAYTRANS_TEXT("The SQL statement has characters that Windows-1251 cannot represent: %1");

}  // namespace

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
  text.resize(TrimRight(text, " ").size());
  return text;
}

std::vector<std::intptr_t> FbErrorCodes(const Firebird::FbException& error) {
  std::vector<std::intptr_t> codes;
  const std::intptr_t* vector = error.getStatus()->getErrors();
  // Pairs of an argument's kind and its value (isc_arg_cstring takes two
  // values: a length and the text), up to isc_arg_end.
  for (std::size_t i = 0; vector != nullptr && vector[i] != isc_arg_end;) {
    const std::intptr_t kind = vector[i];
    if (kind == isc_arg_gds) codes.push_back(vector[i + 1]);
    i += kind == isc_arg_cstring ? 3 : 2;
  }
  return codes;
}

std::string FbSqlText(const std::string& sql) {
  auto bytes = EncodeFromUtf8(sql, CodePage::kWindows1251);
  if (!bytes) throw Failure(Message::Of(kSqlNot1251, sql));
  return std::move(*bytes);
}

}  // namespace paytrans
