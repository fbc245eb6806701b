// Times the validation passes of a run (preparation, header and line
// checks with their reference lookups) at growing exchange sizes over the
// same target database, to show that the cost per exchange row stays flat.
// Each scale is measured on the demo schema's target, with secondary indexes,
// and on one with primary keys only. Beside the passes it times a SELECT
// COUNT(*) over ORGACCOUNT, a full pass of the largest reference table
// inside the engine.
//
//   validation_bench [--small] [--scale-list 1,2,4] [--repeat N] [--dir PATH]
//   validation_bench --large-reference [--small]   1,000,000 ORGACCOUNT rows
//                                                  against 100 documents

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench/support/bench_clock.h"
#include "bench/support/bench_options.h"
#include "bench/support/child_process.h"
#include "bench/support/large_case.h"
#include "bench/support/large_exchange.h"
#include "bench/support/large_target.h"
#include "bench/support/machine_info.h"
#include "bench/support/median.h"
#include "bench/support/quiet_events.h"
#include "exchange/exchange_tables.h"
#include "firebird/fb_connection.h"
#include "import/validation.h"
#include "target_database/target_reader.h"
#include "tests/support/case_copy.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans::bench {
namespace {

// Quiet events that note when the preparation is done: the seconds since
// `start` go into `seconds`.
class TimedPreparation : public QuietEvents {
 public:
  TimedPreparation(Clock::time_point start, double& seconds) : start_(start), seconds_(seconds) {}
  void PassDone(int done, int) override {
    if (done == kPassPrepared) seconds_ = SecondsSince(start_);
  }

 private:
  Clock::time_point start_;
  double& seconds_;
};

// One scale's figures, as the measuring child reports them.
struct Measurement {
  int scale = 0;
  bool primaryKeysOnly = false;
  double countSeconds = 0;  // SELECT COUNT(*) FROM ORGACCOUNT, after the passes
  ExchangeCounts counts;
  double openSeconds = 0;  // reading both exchange files, not part of `seconds`
  double seconds = 0;
  double prepareSeconds = 0;  // the part of `seconds` that PrepareRun took
  double peakMb = 0;
  std::size_t rejectedHeaders = 0;
  std::size_t rejectedLines = 0;

  double MicrosPerRow() const { return seconds * 1e6 / static_cast<double>(counts.headers + counts.lines); }
};

std::size_t RowsWithError(const ExchangeTable& table, std::size_t errorColumn) {
  std::size_t rows = 0;
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    if (!table.IsDeleted(row) && !table.Get(row, errorColumn).IsNull()) ++rows;
  return rows;
}

// In the child: the passes on a freshly opened folder, timed apart from the
// engine's start and the reading of the files.
std::string MeasureValidation(const std::filesystem::path& database, const std::filesystem::path& folder) {
  auto connection = FbConnection::Open(test_support::EmbeddedParams(database));
  ::sync();  // nothing of the case's writing left to write back while timing
  const auto opening = Clock::now();
  ExchangeTables exchange = ExchangeTables::Open(folder);
  const double openSeconds = SecondsSince(opening);
  const auto start = Clock::now();
  double prepareSeconds = 0;
  {
    TargetReader target(*connection);
    TimedPreparation timed(start, prepareSeconds);
    ValidateExchange(exchange, target, timed);
  }
  const double seconds = SecondsSince(start);
  const double peakMb = PeakMemoryMb();
  const auto counting = Clock::now();
  {
    TargetReader target(*connection);
    target.Statement("SELECT COUNT(*) FROM ORGACCOUNT").FetchFirst({});
  }
  const double countSeconds = SecondsSince(counting);
  std::ostringstream out;
  out << openSeconds << ' ' << seconds << ' ' << peakMb << ' '
      << RowsWithError(exchange.Caption(), exchange.Caption().Columns().error) << ' '
      << RowsWithError(exchange.Detail(), exchange.Detail().Columns().error) << ' ' << countSeconds << ' '
      << prepareSeconds;
  return out.str();
}

Measurement MeasureScale(const std::filesystem::path& reference, const std::filesystem::path& root,
                         const CaseSize& size, int scale, int repeat) {
  const auto dir = root / ("scale" + std::to_string(scale));
  const test_support::CaseFiles files = test_support::CaseIn(dir);
  Measurement m;
  m.scale = scale;
  m.counts = BuildCaseInChild(reference, files, size, scale);
  m.primaryKeysOnly = size.primaryKeysOnly;
  std::vector<double> opens, passes, counts, prepares;
  for (int i = 0; i < repeat; ++i) {
    std::istringstream measured(RunInChild([&] { return MeasureValidation(files.database, files.exchange); }));
    measured >> m.openSeconds >> m.seconds >> m.peakMb >> m.rejectedHeaders >> m.rejectedLines >> m.countSeconds >>
        m.prepareSeconds;
    prepares.push_back(m.prepareSeconds);
    opens.push_back(m.openSeconds);
    passes.push_back(m.seconds);
    counts.push_back(m.countSeconds);
  }
  m.openSeconds = Median(opens);
  m.seconds = Median(passes);
  m.countSeconds = Median(counts);
  m.prepareSeconds = Median(prepares);
  std::filesystem::remove_all(dir);
  return m;
}

// The case is meant to reject about one header in nine and a few lines in a
// hundred; anything far from that means the checks or the case went wrong,
// and the timing would not mean what it says.
void CheckMix(const Measurement& m) {
  const double headerShare = static_cast<double>(m.rejectedHeaders) / static_cast<double>(m.counts.headers);
  const double lineShare = static_cast<double>(m.rejectedLines) / static_cast<double>(m.counts.lines);
  if (headerShare < 0.05 || headerShare > 0.2 || lineShare < 0.01 || lineShare > 0.1)
    throw std::runtime_error("scale " + std::to_string(m.scale) + ": " + std::to_string(m.rejectedHeaders) +
                             " headers and " + std::to_string(m.rejectedLines) +
                             " lines rejected, far from the case's mix");
}

void PrintTable(const std::vector<Measurement>& results) {
  std::printf("%7s %5s %8s %8s %8s %8s %8s %9s %9s %9s %8s %8s\n", "target", "scale", "headers", "lines", "rej.hdr",
              "rej.lin", "read s", "seconds", "prepare s", "us/row", "count s", "peak MB");
  for (const auto& m : results)
    std::printf("%7s %5d %8zu %8zu %8zu %8zu %8.3f %9.3f %9.3f %9.2f %8.3f %8.1f\n",
                m.primaryKeysOnly ? "pk-only" : "indexed", m.scale, m.counts.headers, m.counts.lines, m.rejectedHeaders,
                m.rejectedLines, m.openSeconds, m.seconds, m.prepareSeconds, m.MicrosPerRow(), m.countSeconds,
                m.peakMb);
  for (bool primaryKeysOnly : {false, true}) {
    const Measurement* first = nullptr;
    const Measurement* last = nullptr;
    for (const auto& m : results) {
      if (m.primaryKeysOnly != primaryKeysOnly) continue;
      if (!first) first = &m;
      last = &m;
    }
    if (!first || first == last) continue;
    std::printf("%s: ratio (us/row at scale %d / at scale %d): %.2f\n", primaryKeysOnly ? "pk-only" : "indexed",
                last->scale, first->scale, last->MicrosPerRow() / first->MicrosPerRow());
  }
  std::printf(
      "prepare s: the part of seconds PrepareRun took (the count, the generator, the program's constants, the\n"
      "cheque account by FUID); count s: SELECT COUNT(*) FROM ORGACCOUNT in the same process after the passes\n");
}

int Run(const BenchOptions& options) {
  const CaseSize size = options.largeReference ? LargeReferenceSize(options.small)
                        : options.small        ? SmallSize()
                                               : FullSize();
  const std::vector<int> scales = options.largeReference ? std::vector<int>{1} : options.scales;
  test_support::TempDir temp;
  const std::filesystem::path root = CaseRoot(options, temp.Path());
  const auto reference = root / "reference.fdb";
  const auto building = Clock::now();
  std::printf(
      "validation passes: PrepareRun + ReferenceChecks + ValidateHeaders + ValidateLines, embedded engine,\n"
      "forced writes on, medians of %d; target: %d organizations, %d accounts, %d facial accounts, "
      "%d codes per classifier\n",
      options.repeat, size.organizations, size.organizations * size.accountsPerOrganization, size.facialAccounts,
      size.codesPerClassifier);
  std::vector<Measurement> results;
  for (bool primaryKeysOnly : {false, true}) {
    CaseSize target = size;
    target.primaryKeysOnly = primaryKeysOnly;
    BuildTargetDatabaseInChild(reference, target);
    for (int scale : scales) {
      results.push_back(MeasureScale(reference, root, target, scale, options.repeat));
      if (!options.largeReference) CheckMix(results.back());
    }
    std::filesystem::remove(reference);
  }
  PrintTable(results);
  std::printf("targets built and measured in %.1f s\n", SecondsSince(building));
  std::printf("machine: %s\n", MachineSummary().c_str());
  return 0;
}

}  // namespace
}  // namespace paytrans::bench

int main(int argc, char** argv) {
  return paytrans::bench::BenchMain(argc, argv, "validation_bench", paytrans::bench::Run);
}
