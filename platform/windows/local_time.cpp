#include "platform/local_time.h"

namespace paytrans {

std::tm LocalTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

int UtcOffsetMinutes(std::time_t moment) {
  // The local time read back as if it were UTC, less the moment itself.
  std::tm local = LocalTime(moment);
  return static_cast<int>((::_mkgmtime(&local) - moment) / 60);
}

}  // namespace paytrans
