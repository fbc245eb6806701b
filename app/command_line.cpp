#include "app/command_line.h"

#include <array>
#include <string_view>

namespace paytrans {

namespace {

// The options that take a file name.
struct FileOption {
  std::string_view name;
  std::optional<std::filesystem::path> CommandLine::*file;
};
constexpr std::array<FileOption, 2> kFileOptions = {{
    {"--config", &CommandLine::configFile},
    {"--report", &CommandLine::reportFile},
}};

// The flags.
struct FlagOption {
  std::string_view name;
  bool CommandLine::*flag;
};
constexpr std::array<FlagOption, 4> kFlagOptions = {{
    {"--batch", &CommandLine::batch},
    {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
    {"--log", &CommandLine::log},
}};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool known = false;
    for (const FlagOption& option : kFlagOptions) {
      if (arg != option.name) continue;
      parsed.options.*option.flag = true;
      known = true;
    }
    for (const FileOption& option : kFileOptions) {
      std::optional<std::string> value;
      if (arg == option.name) {
        if (i + 1 == args.size())
          value = "";
        else
          value = args[++i];
      } else if (arg.starts_with(std::string(option.name) + "=")) {
        value = arg.substr(option.name.size() + 1);
      }
      if (!value) continue;
      known = true;
      const std::string name(option.name);
      if (value->empty()) {
        parsed.error = "option " + name + " needs a file name";
        return parsed;
      }
      if (parsed.options.*option.file) {
        parsed.error = "option " + name + " given twice";
        return parsed;
      }
      parsed.options.*option.file = *value;
    }
    if (known) continue;
    parsed.error = (arg.starts_with("-") ? "unknown option: " : "unexpected argument: ") + arg;
    return parsed;
  }
  return parsed;
}

std::string UsageText() {
  return "Usage: paytrans [--batch] [--config FILE] [--report FILE]\n"
         "Imports the payment documents of the exchange tables into the accounting database.\n"
         "\n"
         "  --batch        run once without a window; report on standard output and error\n"
         "  --config FILE  read the settings from FILE\n"
         "  --report FILE  write every document of the run and its outcome to FILE\n"
         "                 (JSON Lines when FILE ends in .jsonl or .json, CSV otherwise)\n"
         "  --log          show where the run log is and exit\n"
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Without a display the program runs as with --batch.\n"
         "Exit status: 0 done, 1 the import failed, 2 wrong command line.\n";
}

}  // namespace paytrans
