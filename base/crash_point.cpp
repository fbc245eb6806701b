/*
 * Stops or kills the process at a named point of a run, as two environment variables ask. Both are
 * read once, when the first point is passed, so later changes to them have no effect.
 */
#include "base/crash_point.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>

namespace paytrans {

namespace {

struct CrashTarget {
  std::string name;
  long count = 0;
};

// "staged:3" gives the name "staged" and the count 3; without a colon the count is 1. An unset
// variable leaves the name empty, which switches the feature off.
CrashTarget ReadTarget(const char* variable) {
  CrashTarget target;
  const char* value = std::getenv(variable);
  if (value == nullptr) return target;
  std::string text = value;
  const auto colon = text.find(':');
  target.name = text.substr(0, colon);
  target.count = colon == std::string::npos ? 1 : std::atol(text.c_str() + colon + 1);
  return target;
}

}  // namespace

std::string_view CrashPointName(CrashAt point) {
  switch (point) {
    case CrashAt::kValidated:
      return "validated";
    case CrashAt::kAppended:
      return "appended";
    case CrashAt::kStaged:
      return "staged";
    case CrashAt::kCommitted:
      return "committed";
    case CrashAt::kReplacing:
      return "replacing";
    case CrashAt::kReplaced:
      return "replaced";
  }
  return {};
}

void CrashPoint(CrashAt point) {
  const std::string_view name = CrashPointName(point);
  static const CrashTarget stop = ReadTarget("PAYTRANS_STOP_AT");
  static std::atomic<long> stopsPassed{0};
  // The counter is raised last, so only passes of the named point count; the equality lets a
  // continued process run on without stopping again.
  if (!stop.name.empty() && stop.name == name && ++stopsPassed == stop.count) {
#ifdef SIGSTOP
    std::raise(SIGSTOP);
#endif
  }
  static const CrashTarget target = ReadTarget("PAYTRANS_CRASH_AT");
  static std::atomic<long> passed{0};
  if (target.name.empty() || target.name != CrashPointName(point)) return;
  if (++passed < target.count) return;
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

}  // namespace paytrans
