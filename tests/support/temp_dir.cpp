#include "tests/support/temp_dir.h"

#include <random>
#include <string>

namespace paytrans::test_support {

TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("paytrans-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
  // The Firebird server runs as its own user and must reach databases here.
  std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace paytrans::test_support
