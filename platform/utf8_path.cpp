/*
 * Converts through char8_t strings, which std::filesystem takes as UTF-8 on every system; the
 * bytes themselves are copied unchanged.
 */
#include "platform/utf8_path.h"

namespace paytrans {

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace paytrans
