#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace paytrans::bench {

// What a benchmark was asked to do on its command line:
//   --small             the reduced case CTest runs (see SmallSize)
//   --scale-list 1,2,4  the scales to measure, smallest first
//   --repeat N          measure each scale N times and keep the medians
//   --server            through the loopback Firebird server (where offered)
//   --large-reference   a reference table far larger than the exchange
//                       (LargeReferenceSize, where offered)
//   --dir PATH          build the cases under PATH instead of a fresh
//                       folder in the system's temporary folder
struct BenchOptions {
  bool small = false;
  std::vector<int> scales = {1, 2, 4};
  int repeat = 1;
  bool server = false;
  bool largeReference = false;
  std::optional<std::filesystem::path> dir;
};

// Reads the arguments after the program name. Returns nullopt and sets
// `error` for an unknown option, a missing value, a repeat count below 1, or
// a scale list that is not positive whole numbers in rising order.
std::optional<BenchOptions> ParseBenchOptions(const std::vector<std::string>& args, std::string& error);

// The folder a benchmark builds its cases in: options.dir when given,
// `otherwise` when not; made when missing.
std::filesystem::path CaseRoot(const BenchOptions& options, const std::filesystem::path& otherwise);

// The main of a benchmark called `name`: parses the command line and calls
// `run`; wrong options exit with 2 and a failure with 1, each with a message
// on standard error.
int BenchMain(int argc, char** argv, const char* name, const std::function<int(const BenchOptions&)>& run);

}  // namespace paytrans::bench
