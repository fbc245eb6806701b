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

void CrashPoint(const char* name) {
  static const CrashTarget target = ReadTarget();
  static std::atomic<long> passed{0};
  if (target.name.empty() || target.name != name) return;
  if (++passed < target.count) return;
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

}  // namespace paytrans
