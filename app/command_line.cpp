#include "app/command_line.h"

namespace paytrans {

namespace {

constexpr std::string_view kConfigOption = "--config";

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> configValue;
    if (arg == "--batch") {
      options.batch = true;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == kConfigOption) {
      if (i + 1 == args.size()) {
        parsed.error = "option --config needs a file name";
        return parsed;
      }
      configValue = args[++i];
    } else if (arg.starts_with(std::string(kConfigOption) + "=")) {
      configValue = arg.substr(kConfigOption.size() + 1);
    } else if (arg.starts_with("-")) {
      parsed.error = "unknown option: " + arg;
      return parsed;
    } else {
      parsed.error = "unexpected argument: " + arg;
      return parsed;
    }
    if (configValue) {
      if (configValue->empty()) {
        parsed.error = "option --config needs a file name";
        return parsed;
      }
      if (options.configFile) {
        parsed.error = "option --config given twice";
        return parsed;
      }
      options.configFile = *configValue;
    }
  }
  return parsed;
}

std::string UsageText() {
  return "Usage: paytrans [--batch] [--config FILE]\n"
         "Imports the payment documents of the exchange tables into the accounting database.\n"
         "\n"
         "  --batch        run once without a window; report on standard output and error\n"
         "  --config FILE  read the settings from FILE\n"
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Without a display the program runs as with --batch.\n"
         "Exit status: 0 done, 1 the import failed, 2 wrong command line.\n";
}

}  // namespace paytrans
