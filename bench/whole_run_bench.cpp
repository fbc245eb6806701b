// Times whole runs (start-up, validation, transfer, clean-up, the staged
// save of the exchange files and the commit) against the engine's own bound:
// the same number of rows appended to the same two tables by one EXECUTE
// BLOCK inside the engine, committed once, on a fresh copy of the same case.
// Beside them it times the program's writer alone appending as many rows of
// the same shape, which is what the inserts cost without files or checks.
//
// Each scale is measured on two targets: the demo schema's, with secondary
// indexes, and one with primary keys only, as a customer's database may be.
//
//   whole_run_bench [--small] [--scale-list 1,2,4] [--repeat N] [--dir PATH]
//   whole_run_bench --server ...   the same through the loopback server
//                                  (tests/support/firebird_server.sh)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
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
#include "bench/support/phase_clock.h"
#include "bench/support/target_rows.h"
#include "firebird/fb_statement.h"
#include "import/import_run.h"
#include "startup/exchange_and_target.h"
#include "tests/support/case_copy.h"
#include "tests/support/loopback_server.h"
#include "tests/support/row_count.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_database.h"

namespace paytrans::bench {
namespace {

using test_support::CaseFiles;
using test_support::CaseIn;
using test_support::CopyCase;

// The ratio a run is held to: it may take this many times as long as
// the engine needs to append its rows by itself (through the server, where
// every statement is a round trip, at scale 1).
constexpr double kTargetRatio = 1.5;
constexpr double kServerTargetRatio = 3.0;
// Through the server: round trips per appended row.
constexpr double kTargetTripsPerRow = 0.1;
// Time per appended row at the largest scale against the smallest.
constexpr double kTargetFlatness = 1.2;

// How the measuring child reaches a database: in-process, or through the
// loopback server.
struct Route {
  std::optional<test_support::LoopbackServer> server;

  ConnectionParams Params(const std::filesystem::path& file) const {
    return server ? server->Params(file) : test_support::EmbeddedParams(file);
  }
  void Prepare(const std::filesystem::path& file) const {
    if (server) test_support::HandOverToServer(file);
  }
};

// One scale's figures.
struct Measurement {
  int scale = 0;
  bool primaryKeysOnly = false;
  ExchangeCounts counts;
  std::int64_t appendedHeaders = 0;
  std::int64_t appendedLines = 0;
  double runSeconds = 0;
  double boundSeconds = 0;
  double writerSeconds = 0;
  double peakMb = 0;
  std::uint64_t roundTrips = 0;
  double ratio = 0;  // the median of the run / bound ratios of each repetition
  double lowestRatio = 0;
  double highestRatio = 0;
  double writerRatio = 0;  // the median of the writer alone / bound ratios
  RunPhases phases;        // the median of each phase over the repetitions

  std::int64_t Appended() const { return appendedHeaders + appendedLines; }
  double TripsPerRow() const { return static_cast<double>(roundTrips) / static_cast<double>(Appended()); }
  double MicrosPerRow() const { return runSeconds * 1e6 / static_cast<double>(Appended()); }
};

// The run's seconds, split by phase; their sum is the whole run.
RunPhases TimeRun(const CaseFiles& files, const Route& route) {
  Settings settings;
  settings.exchangeFolder = files.exchange;
  const ConnectionParams params = route.Params(files.database);
  settings.server = params.database;
  settings.user = params.user;
  settings.password = params.password;
  PhaseClock clock;
  auto opened = ExchangeAndTarget::Create(settings);
  clock.Opened();
  Import(opened->Exchange(), opened->Target(), clock);
  opened.reset();
  clock.Closed();
  return clock.Phases();
}

// The seconds that opening `database` and appending `headers` and `lines`
// rows with `append` (AppendInsideEngine or AppendThroughWriter) take.
double TimeAppend(void (*append)(FbConnection&, std::int64_t, std::int64_t), const std::filesystem::path& database,
                  const Route& route, std::int64_t headers, std::int64_t lines) {
  const auto start = Clock::now();
  append(*FbConnection::Open(route.Params(database)), headers, lines);
  return SecondsSince(start);
}

std::int64_t Count(const std::filesystem::path& database, const Route& route, const char* table) {
  return test_support::CountRows(*FbConnection::Open(route.Params(database)), table);
}

// In the child: the run, the writer alone and the bound side by side on
// three fresh copies.
std::string MeasureRun(const CaseFiles& master, const std::filesystem::path& dir, const Route& route) {
  const CaseFiles run = CopyCase(master, dir / "run");
  const auto bound = dir / "bound.fdb";
  const auto writer = dir / "writer.fdb";
  std::filesystem::copy_file(master.database, bound, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(master.database, writer, std::filesystem::copy_options::overwrite_existing);
  route.Prepare(run.database);
  route.Prepare(bound);
  route.Prepare(writer);
  const std::int64_t headersBefore = Count(bound, route, "FACIALFINCAPTION");  // also starts the engine
  const std::int64_t linesBefore = Count(bound, route, "FACIALFINDETAIL");

  // Each timed part starts with nothing left to write back, so that neither
  // pays for the other's (or the copies') dirty pages.
  ::sync();
  const std::uint64_t tripsBefore = FbRoundTrips();
  const RunPhases phases = TimeRun(run, route);
  const std::uint64_t roundTrips = FbRoundTrips() - tripsBefore;
  const double peakMb = PeakMemoryMb();
  const std::int64_t headers = Count(run.database, route, "FACIALFINCAPTION") - headersBefore;
  const std::int64_t lines = Count(run.database, route, "FACIALFINDETAIL") - linesBefore;
  if (headers <= 0 || lines <= 0) throw std::runtime_error("the run appended no rows");

  ::sync();
  const double writerSeconds = TimeAppend(AppendThroughWriter, writer, route, headers, lines);
  if (Count(writer, route, "FACIALFINCAPTION") != headersBefore + headers ||
      Count(writer, route, "FACIALFINDETAIL") != linesBefore + lines)
    throw std::runtime_error("the writer alone appended a different number of rows");

  ::sync();
  const double boundSeconds = TimeAppend(AppendInsideEngine, bound, route, headers, lines);
  if (Count(bound, route, "FACIALFINCAPTION") != headersBefore + headers ||
      Count(bound, route, "FACIALFINDETAIL") != linesBefore + lines)
    throw std::runtime_error("the engine's bound appended a different number of rows");
  std::filesystem::remove_all(dir / "run");
  std::filesystem::remove(bound);
  std::filesystem::remove(writer);

  std::ostringstream out;
  out << headers << ' ' << lines << ' ' << boundSeconds << ' ' << writerSeconds << ' ' << peakMb << ' ' << roundTrips
      << ' ' << phases.open << ' ' << phases.prepare << ' ' << phases.validate << ' ' << phases.append << ' '
      << phases.commit << ' ' << phases.close;
  return out.str();
}

RunPhases MedianPhases(const std::vector<RunPhases>& all) {
  auto median = [&](double RunPhases::*phase) {
    std::vector<double> values;
    for (const RunPhases& p : all) values.push_back(p.*phase);
    return Median(values);
  };
  RunPhases m;
  for (double RunPhases::*phase : {&RunPhases::open, &RunPhases::prepare, &RunPhases::validate, &RunPhases::append,
                                   &RunPhases::commit, &RunPhases::close})
    m.*phase = median(phase);
  return m;
}

Measurement MeasureScale(const std::filesystem::path& reference, const std::filesystem::path& root,
                         const CaseSize& size, int scale, int repeat, const Route& route) {
  const auto dir = root / ("scale" + std::to_string(scale));
  const CaseFiles master = CaseIn(dir / "master");
  Measurement m;
  m.scale = scale;
  m.counts = BuildCaseInChild(reference, master, size, scale);
  std::vector<double> runs, bounds, writers, ratios, writerRatios;
  std::vector<RunPhases> phases;
  for (int i = 0; i < repeat; ++i) {
    std::istringstream measured(RunInChild([&] { return MeasureRun(master, dir, route); }));
    RunPhases p;
    measured >> m.appendedHeaders >> m.appendedLines >> m.boundSeconds >> m.writerSeconds >> m.peakMb >> m.roundTrips >>
        p.open >> p.prepare >> p.validate >> p.append >> p.commit >> p.close;
    phases.push_back(p);
    m.runSeconds = p.Total();
    runs.push_back(m.runSeconds);
    bounds.push_back(m.boundSeconds);
    writers.push_back(m.writerSeconds);
    ratios.push_back(m.runSeconds / m.boundSeconds);
    writerRatios.push_back(m.writerSeconds / m.boundSeconds);
  }
  m.runSeconds = Median(runs);
  m.boundSeconds = Median(bounds);
  m.writerSeconds = Median(writers);
  m.writerRatio = Median(writerRatios);
  m.ratio = Median(ratios);
  m.phases = MedianPhases(phases);
  m.lowestRatio = *std::min_element(ratios.begin(), ratios.end());
  m.highestRatio = *std::max_element(ratios.begin(), ratios.end());
  std::filesystem::remove_all(dir);
  return m;
}

const char* Met(bool met) { return met ? "met" : "NOT met"; }

void PrintTable(const std::vector<Measurement>& results, bool server) {
  std::printf("%7s %5s %8s %8s %8s %8s %8s %8s %8s %7s %11s %8s %10s %9s %7s %8s\n", "target", "scale", "headers",
              "lines", "app.hdr", "app.lin", "run s", "writer s", "bound s", "ratio", "ratio range", "wr/bound",
              "trips", "trips/row", "us/row", "peak MB");
  bool ratioMet = true;
  bool tripsMet = true;
  for (const auto& m : results) {
    std::printf("%7s %5d %8zu %8zu %8lld %8lld %8.3f %8.3f %8.3f %7.2f %5.2f-%5.2f %8.2f %10llu %9.3f %7.2f %8.1f\n",
                m.primaryKeysOnly ? "pk-only" : "indexed", m.scale, m.counts.headers, m.counts.lines,
                static_cast<long long>(m.appendedHeaders), static_cast<long long>(m.appendedLines), m.runSeconds,
                m.writerSeconds, m.boundSeconds, m.ratio, m.lowestRatio, m.highestRatio, m.writerRatio,
                static_cast<unsigned long long>(m.roundTrips), m.TripsPerRow(), m.MicrosPerRow(), m.peakMb);
    if (!server || m.scale == results.front().scale)
      ratioMet = ratioMet && m.ratio <= (server ? kServerTargetRatio : kTargetRatio);
    tripsMet = tripsMet && m.TripsPerRow() <= kTargetTripsPerRow;
  }
  if (server) {
    std::printf("target: run / bound <= %.1f at scale %d: %s; round trips per appended row <= %.1f: %s\n",
                kServerTargetRatio, results.front().scale, Met(ratioMet), kTargetTripsPerRow, Met(tripsMet));
  } else {
    std::printf("target: run / bound <= %.1f at every scale: %s\n", kTargetRatio, Met(ratioMet));
  }
  for (bool primaryKeysOnly : {false, true}) {
    const Measurement* first = nullptr;
    const Measurement* last = nullptr;
    for (const auto& m : results) {
      if (m.primaryKeysOnly != primaryKeysOnly) continue;
      if (!first) first = &m;
      last = &m;
    }
    if (!first || first == last) continue;
    const double flatness = last->MicrosPerRow() / first->MicrosPerRow();
    std::printf("%s: us/row at scale %d / at scale %d: %.2f (target <= %.1f: %s)\n",
                primaryKeysOnly ? "pk-only" : "indexed", last->scale, first->scale, flatness, kTargetFlatness,
                Met(flatness <= kTargetFlatness));
  }
  std::printf(
      "writer s: the same number of rows of the run's shape through the program's writer alone, "
      "no files, no checks; wr/bound: its ratio to the bound\n");
}

// Where each run's time went, beside the bound: the append phase against the
// bound is what the inserts cost above the engine's own loop; the rest of the
// ratio is the files and the checks.
void PrintPhases(const std::vector<Measurement>& results) {
  std::printf("\nwhere the run's time goes (seconds, medians of each phase):\n");
  std::printf("%7s %5s %7s %7s %8s %7s %7s %7s %7s %7s %9s %9s\n", "target", "scale", "open", "prepare", "validate",
              "append", "commit", "close", "run", "bound", "app/bound", "rest/bnd");
  for (const auto& m : results) {
    const RunPhases& p = m.phases;
    const double rest = p.Total() - p.append;
    std::printf("%7s %5d %7.3f %7.3f %8.3f %7.3f %7.3f %7.3f %7.3f %7.3f %9.2f %9.2f\n",
                m.primaryKeysOnly ? "pk-only" : "indexed", m.scale, p.open, p.prepare, p.validate, p.append, p.commit,
                p.close, p.Total(), m.boundSeconds, p.append / m.boundSeconds, rest / m.boundSeconds);
  }
  std::printf(
      "open: exchange files read, target attached; prepare: count, generator, constants, renumbering;\n"
      "validate: reference checks; append: transfer passes with the writer's inserts, clean-up, the journal,\n"
      "file checks; commit: commit, the committed record and the changes written into the exchange files;\n"
      "close: files and attachment closed\n");
}

int Run(const BenchOptions& options) {
  Route route;
  std::vector<int> scales = options.scales;
  if (options.server) {
    route.server = test_support::FindLoopbackServer();
    if (!route.server)
      throw std::runtime_error("no loopback server: start one with tests/support/firebird_server.sh start " +
                               test_support::LoopbackServerStateFile().string());
  }
  const CaseSize size = options.small ? SmallSize() : FullSize();
  test_support::TempDir temp;
  const std::filesystem::path root = CaseRoot(options, temp.Path());
  const auto reference = root / "reference.fdb";
  std::printf(
      "whole run (ExchangeAndTarget::Create + Import) against one EXECUTE BLOCK appending the same rows,\n"
      "%s, forced writes on; medians of %d;\n"
      "trips = round trips of the run (FbRoundTrips: executions, cursor opens, batches of fetched rows);\n"
      "indexed: the demo schema's target; pk-only: the same rows, primary keys and no other index\n",
      route.server ? ("through the loopback server on 127.0.0.1:" + std::to_string(route.server->port)).c_str()
                   : "embedded engine",
      options.repeat);
  std::vector<Measurement> results;
  for (bool primaryKeysOnly : {false, true}) {
    CaseSize target = size;
    target.primaryKeysOnly = primaryKeysOnly;
    BuildTargetDatabaseInChild(reference, target);
    for (int scale : scales) {
      results.push_back(MeasureScale(reference, root, target, scale, options.repeat, route));
      results.back().primaryKeysOnly = primaryKeysOnly;
    }
    std::filesystem::remove(reference);
  }
  PrintTable(results, route.server.has_value());
  PrintPhases(results);
  std::printf("machine: %s\n", MachineSummary().c_str());
  return 0;
}

}  // namespace
}  // namespace paytrans::bench

int main(int argc, char** argv) {
  return paytrans::bench::BenchMain(argc, argv, "whole_run_bench", paytrans::bench::Run);
}
