#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/message.h"

namespace paytrans {

// What the user asked for on the command line.
struct CommandLine {
  bool batch = false;               // --batch: one run without a window.
  bool help = false;                // --help: print the usage and stop.
  bool version = false;             // --version: print the version and stop.
  bool log = false;                 // --log: print where the run log is and stop.
  bool compact = false;             // --compact: remove the rows marked deleted and stop.
  bool settings = false;            // --settings: show the settings window and stop.
  bool prepareDatabase = false;     // --prepare-database: create the program's objects and stop.
  bool removeFromDatabase = false;  // --remove-from-database: drop them and stop.
  bool allowAgain = false;          // --allow-again: let the documents rejected as imported before go once more.
  std::optional<std::filesystem::path> configFile;  // --config FILE
  std::optional<std::filesystem::path> reportFile;  // --report FILE
};

// A parsed command line, or what was wrong with it.
struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // Empty when the command line is valid; in English.
  Message problem;    // The same error, to be shown in the user's language.
};

// Parses the arguments after the program name, UTF-8 texts (on Windows too:
// the program's start turns its UTF-16 arguments into UTF-8). Accepts --batch, --help (-h),
// --version, --log, --compact, --settings, --prepare-database,
// --remove-from-database, --allow-again, and --config FILE and --report FILE (also written
// --config=FILE); anything else, a missing or empty FILE and an option given
// twice are errors. Prints nothing.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help and after a command-line error, in the
// user's language; ends with a newline.
std::string UsageText();

}  // namespace paytrans
