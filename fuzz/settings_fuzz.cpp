// Hostile settings files: ParseSettings either refuses the text with a
// Failure or gives settings with an exchange folder; settings it gives,
// written out again as an INI file, parse to the same settings.
#include <string>
#include <string_view>

#include "base/failure.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "startup/settings.h"

namespace paytrans::fuzz {
namespace {

bool Same(const Settings& a, const Settings& b) {
  return a.exchangeFolder == b.exchangeFolder && a.server == b.server && a.user == b.user && a.password == b.password &&
         a.file == b.file;
}

std::string Written(const Settings& settings) {
  return "[1c]\npath = " + settings.exchangeFolder.string() + "\n[tolm]\nserver = " + settings.server +
         "\nuser = " + settings.user + "\npassword = " + settings.password + "\n";
}

}  // namespace
}  // namespace paytrans::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace paytrans;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = "/fuzz/paytrans.ini";
  Settings settings;
  try {
    settings = ParseSettings(text, file);
  } catch (const Failure&) {
    return 0;
  }
  fuzz::Check(!settings.exchangeFolder.empty(), "settings without an exchange folder were taken");
  fuzz::Check(settings.file == file, "the settings forgot their file");
  try {
    fuzz::Check(fuzz::Same(ParseSettings(fuzz::Written(settings), file), settings),
                "settings written out parse to other settings");
  } catch (const Failure& failure) {
    fuzz::Check(false, std::string("settings written out are refused: ") + failure.what());
  }
  return 0;
}
