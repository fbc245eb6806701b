/*
 * Stops the process at the first broken rule and hands out one scratch folder, created on first
 * use and removed by a static object's destructor.
 */
#include "fuzz/fuzz_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace paytrans::fuzz {

void Check(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  // abort runs no static destructors, so a scratch folder already made stays on disk after a
  // failed check.
  std::abort();
}

namespace {

struct Scratch {
  Scratch() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0
                          ? shm
                          : std::filesystem::temp_directory_path();
    // The process id keeps fuzz processes running side by side apart.
    path = (base / ("paytrans-fuzz." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

}  // namespace paytrans::fuzz
