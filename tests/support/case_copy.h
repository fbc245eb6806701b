#pragma once

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

// The files of one case: a target database and an exchange folder.
struct CaseFiles {
  std::filesystem::path database;  // the target database
  std::filesystem::path exchange;  // the folder with caption.DBF and detail.DBF
};

// Where a case lives under `folder`: folder/target.fdb and folder/exchange.
CaseFiles CaseIn(const std::filesystem::path& folder);

// Copies the case `from` into `folder` (creating it when missing) as
// CaseIn(folder), replacing whatever case was there, so that each run or
// measurement starts from the same bytes. Returns the copy's files. The
// originals must not be attached while the copy is made.
CaseFiles CopyCase(const CaseFiles& from, const std::filesystem::path& folder);

// A copy of a target database file and an exchange folder in a fresh folder
// (CopyCase into `dir`), with a settings file (paytrans.ini) naming both, so
// that one case can be run many times from the same start.
class CaseCopy {
 public:
  CaseCopy(const std::filesystem::path& database, const std::filesystem::path& exchange);
  TempDir dir;
  std::filesystem::path database;
  std::filesystem::path exchange;
  std::filesystem::path config;
};

}  // namespace paytrans::test_support
