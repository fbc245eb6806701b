#pragma once

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace paytrans::testing {

// A copy of a target database file and an exchange folder in a fresh folder,
// with a settings file (paytrans.ini) naming both, so that one case can be
// run many times from the same start. The originals must not be attached
// while the copy is made.
class CaseCopy {
 public:
  CaseCopy(const std::filesystem::path& database, const std::filesystem::path& exchange);

  TempDir dir;
  std::filesystem::path database;
  std::filesystem::path exchange;
  std::filesystem::path config;
};

}  // namespace paytrans::testing
