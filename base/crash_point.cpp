#include "base/crash_point.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

namespace paytrans {

namespace {

struct CrashTarget {
  std::string name;
  long count = 0;
};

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

void CrashPoint(const char* name) {
  static const CrashTarget stop = ReadTarget("PAYTRANS_STOP_AT");
  static std::atomic<long> stopsPassed{0};
  if (!stop.name.empty() && stop.name == name && ++stopsPassed == stop.count) {
#ifdef SIGSTOP
    std::raise(SIGSTOP);
#endif
  }
  static const CrashTarget target = ReadTarget("PAYTRANS_CRASH_AT");
  static std::atomic<long> passed{0};
  if (target.name.empty() || target.name != name) return;
  if (++passed < target.count) return;
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

}  // namespace paytrans
