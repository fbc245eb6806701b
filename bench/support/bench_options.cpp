/*
 * Turns a benchmark's command line into BenchOptions and runs the benchmark with fixed exit codes.
 * BenchMain hands the arguments to ParseBenchOptions, which goes through them once from left to
 * right and stops at the first mistake with a text in `error`; `run` is called only after a
 * complete parse. An option given twice keeps its last value. CaseRoot is left for the benchmark
 * to call with the options it receives.
 */
#include "bench/support/bench_options.h"

#include <iostream>
#include <sstream>

namespace paytrans::bench {

namespace {

std::optional<int> ParsePositive(const std::string& text) {
  std::size_t used = 0;
  int number = 0;
  try {
    // std::stoi throws both for a text without a number and for one too large for an int; either
    // becomes nullopt.
    number = std::stoi(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // `used` is where stoi stopped reading: for "4x" it returns 4 with `used` at 1, and the text is
  // refused.
  if (used != text.size() || number <= 0) return std::nullopt;
  return number;
}

std::optional<std::vector<int>> ParseScales(const std::string& text) {
  std::vector<int> scales;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    const auto scale = ParsePositive(item);
    // Each scale must exceed the one before, so 1,2,2 is refused; the empty item in 1,,2 already
    // fails in ParsePositive.
    if (!scale || (!scales.empty() && *scale <= scales.back())) return std::nullopt;
    scales.push_back(*scale);
  }
  if (scales.empty()) return std::nullopt;
  return scales;
}

}  // namespace

std::optional<BenchOptions> ParseBenchOptions(const std::vector<std::string>& args, std::string& error) {
  BenchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--scale-list" || arg == "--dir" || arg == "--repeat";
    // Checked ahead of the branches so that args[++i] in them cannot run past the end. The next
    // argument is taken as the value whatever it looks like: "--dir --small" names a folder
    // "--small".
    if (takesValue && i + 1 == args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--small") {
      options.small = true;
    } else if (arg == "--server") {
      options.server = true;
    } else if (arg == "--large-reference") {
      options.largeReference = true;
    } else if (arg == "--dir") {
      options.dir = args[++i];
    } else if (arg == "--repeat") {
      const auto repeat = ParsePositive(args[++i]);
      if (!repeat) {
        error = "--repeat wants a positive whole number";
        return std::nullopt;
      }
      options.repeat = *repeat;
    } else if (arg == "--scale-list") {
      auto scales = ParseScales(args[++i]);
      if (!scales) {
        error = "--scale-list wants positive whole numbers in rising order, as in 1,2,4";
        return std::nullopt;
      }
      options.scales = *scales;
    } else {
      error = "unknown option " + arg +
              " (known: --small, --scale-list 1,2,4, --repeat N, --server, --large-reference, --dir PATH)";
      return std::nullopt;
    }
  }
  return options;
}

std::filesystem::path CaseRoot(const BenchOptions& options, const std::filesystem::path& otherwise) {
  const std::filesystem::path root = options.dir ? *options.dir : otherwise;
  // Makes missing parent folders too, and is no error when the folder already exists.
  std::filesystem::create_directories(root);
  return root;
}

int BenchMain(int argc, char** argv, const char* name, const std::function<int(const BenchOptions&)>& run) {
  std::string error;
  const auto options = ParseBenchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << name << ": " << error << "\n";
    return 2;
  }
  try {
    return run(*options);
  } catch (const std::exception& failure) {
    std::cerr << name << ": " << failure.what() << "\n";
    return 1;
  }
}

}  // namespace paytrans::bench
