#include "data/fb_api.h"

#include <array>

namespace paytrans {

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
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace paytrans
