/*
 * Builds one benchmark case in a child process and hands its row counts back as text.
 */
#include "bench/support/large_case.h"

#include <sstream>
#include <string>

#include "bench/support/child_process.h"

namespace paytrans::bench {

ExchangeCounts BuildCaseInChild(const std::filesystem::path& reference, const test_support::CaseFiles& to,
                                const CaseSize& size, int scale) {
  // The child's memory is not shared with this process, so the counts travel as text, "120 480"
  // for 120 headers and 480 lines, and are read back in that order.
  std::istringstream built(RunInChild([&] {
    std::filesystem::create_directories(to.database.parent_path());
    // Without options copy_file throws when to.database already exists.
    std::filesystem::copy_file(reference, to.database);
    const ExchangeCounts counts = WriteExchange(to.exchange, size, scale);
    return std::to_string(counts.headers) + " " + std::to_string(counts.lines);
  }));
  ExchangeCounts counts;
  built >> counts.headers >> counts.lines;
  return counts;
}

}  // namespace paytrans::bench
