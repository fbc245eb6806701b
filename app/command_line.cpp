/*
 * Turns the argument list into a CommandLine through two tables that pair an option's spelling
 * with a pointer to the member it sets, so the parsing loop names no option itself. An argument is
 * looked up among the flags, then among the options that take a file; one that matches neither
 * ends the parse. The first problem found discards the options read so far and comes back as a
 * result with its error filled. The usage text is separate from the tables, so a new option has to
 * be added to both.
 */
#include "app/command_line.h"

#include <array>
#include <string_view>

#include "platform/utf8_path.h"

namespace paytrans {

namespace {

// The options that take a file name.
struct FileOption {
  std::string_view name;
  // Applied to the options being filled with .*; the member still being empty means that the
  // option has not been given yet.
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
// The size must equal the number of rows. Too many rows do not compile, and a spare element would
// have an empty name, which an empty argument matches, and a null member pointer.
constexpr std::array<FlagOption, 10> kFlagOptions = {{
    {"--batch", &CommandLine::batch},
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
    {"--version", &CommandLine::version},
    {"--log", &CommandLine::log},
    {"--compact", &CommandLine::compact},
    {"--settings", &CommandLine::settings},
    {"--prepare-database", &CommandLine::prepareDatabase},
    {"--remove-from-database", &CommandLine::removeFromDatabase},
    {"--allow-again", &CommandLine::allowAgain},
}};

constexpr const char* kNeedsFile = PAYTRANS_TEXT("option %1 needs a file name");
constexpr const char* kGivenTwice = PAYTRANS_TEXT("option %1 given twice");
constexpr const char* kUnknownOption = PAYTRANS_TEXT("unknown option: %1");
constexpr const char* kUnexpectedArgument = PAYTRANS_TEXT("unexpected argument: %1");
constexpr const char* kUsage = PAYTRANS_TEXT(
    "Usage: paytrans [--batch] [--config FILE] [--report FILE]\n"
    "       paytrans --settings [--config FILE]\n"
    "       paytrans --prepare-database [--config FILE]\n"
    "Imports the payment documents of the exchange tables into the accounting database.\n"
    "\n"
    "  --batch        run once without a window; report on standard output and error\n"
    "  --config FILE  read the settings from FILE\n"
    "  --report FILE  write every document of the run and its outcome to FILE\n"
    "                 (JSON Lines when FILE ends in .jsonl or .json, a workbook for .xlsx,\n"
    "                 CSV otherwise)\n"
    "  --settings     set where the exchange files are and how to reach the database,\n"
    "                 in the settings window, and exit\n"
    "  --log          show where the run log is and exit\n"
    "  --compact      remove the rows marked deleted from the exchange files and exit\n"
    "                 (with the producing program's tables closed)\n"
    "  --prepare-database\n"
    "                 create the objects of paytrans (PAYTRANS_*) in the database, where\n"
    "                 it records each import; says first what it creates (an administrator's\n"
    "                 task, once per database)\n"
    "  --remove-from-database\n"
    "                 drop those objects, and with them the record of the imports\n"
    "  --allow-again  let the next run import once more the documents rejected\n"
    "                 as imported before, and exit\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Without a display the program runs as with --batch.\n"
    "Without a settings file the window first asks for the settings.\n"
    "Exit status: 0 done (rejected documents stay in the exchange files);\n"
    "75 the database or the exchange files were busy or did not answer: try again later;\n"
    "1 any other error (the settings, say): a person must look; 2 wrong command line.\n");

// The English text is copied before the message is moved away. RunProgram tells a failure by this
// text being non-empty.
ParsedCommandLine Failed(Message problem) {
  ParsedCommandLine parsed;
  parsed.error = problem.English();
  parsed.problem = std::move(problem);
  return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  // Counts by index because an option with a separate file name also consumes the argument after
  // it.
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
        // An option that ends the command line gets an empty value, so the check below reports it
        // just as it reports --config= with nothing after the sign.
        if (i + 1 == args.size())
          value = "";
        else
          value = args[++i];
      } else if (arg.starts_with(std::string(option.name) + "=")) {
        // For --config=a.ini the name has 8 characters, the sign is at index 8, and the text from
        // index 9 on is a.ini.
        value = arg.substr(option.name.size() + 1);
      }
      if (!value) continue;
      known = true;
      const std::string name(option.name);
      if (value->empty()) return Failed(Message::Of(kNeedsFile, name));
      // Both spellings arrive here, so --config a.ini --config=b.ini is caught as well.
      if (parsed.options.*option.file) return Failed(Message::Of(kGivenTwice, name));
      parsed.options.*option.file = PathFromUtf8(*value);
    }
    if (known) continue;
    // Here -x is an unknown option, while a bare word or an empty argument is an unexpected one.
    return Failed(Message::Of(arg.starts_with("-") ? kUnknownOption : kUnexpectedArgument, arg));
  }
  return parsed;
}

std::string UsageText() { return Message::Of(kUsage).Localized(); }

}  // namespace paytrans
