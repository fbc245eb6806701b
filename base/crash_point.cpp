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

CrashTarget ReadTarget() {
  CrashTarget target;
  const char* value = std::getenv("PAYTRANS_CRASH_AT");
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
    case CrashAt::kReplaced:
      return "replaced";
  }
  return {};
}

void CrashPoint(CrashAt point) {
  static const CrashTarget target = ReadTarget();
  static std::atomic<long> passed{0};
  if (target.name.empty() || target.name != CrashPointName(point)) return;
  if (++passed < target.count) return;
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

}  // namespace paytrans
