/*
 * Describes the machine in one line from the standard library and Linux's /proc files.
 */
#include "bench/support/machine_info.h"

#include <fstream>
#include <thread>

namespace paytrans::bench {

namespace {

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 tests for the prefix only; the first processor listed stands for all.
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  // Reached when /proc/cpuinfo cannot be read or has no such line.
  return "unknown CPU";
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  // These stay empty when the file cannot be read, leaving only the blanks.
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

std::string MachineSummary() {
  return std::to_string(std::thread::hardware_concurrency()) + " processors, " + CpuModel() + ", load average " +
         LoadAverage();
}

}  // namespace paytrans::bench
