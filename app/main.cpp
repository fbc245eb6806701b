// paytrans: moves the payment documents of the dBase exchange tables into the
// accounting database, with a small window or unattended (--batch).
#include "app/program.h"
#include "app/program_window.h"

#ifdef _WIN32
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf8_path.h"

// Windows hands the arguments over as UTF-16 (the narrow ones main would get
// are in the ANSI code page, which loses a Cyrillic letter on a system of
// another language); the program takes them as UTF-8.
extern "C" int wmain(int argc, wchar_t** wideArgv);
extern "C" int wmain(int argc, wchar_t** wideArgv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(paytrans::Utf8FromPath(std::filesystem::path(wideArgv[i])));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  paytrans::UseUserLanguage();
  return paytrans::RunProgram(argc, argv.data());
}
#else
int main(int argc, char** argv) {
  paytrans::UseUserLanguage();
  return paytrans::RunProgram(argc, argv);
}
#endif
