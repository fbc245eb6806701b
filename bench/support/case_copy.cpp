/*
 * Defines where a case's files lie under a folder and copies a case there. CopyCase takes its
 * target paths from CaseIn, so both keep the same layout.
 */
#include "bench/support/case_copy.h"

namespace paytrans::bench {

CaseFiles CaseIn(const std::filesystem::path& folder) {
  return CaseFiles{folder / "target.fdb", folder / "exchange"};
}

CaseFiles CopyCase(const CaseFiles& from, const std::filesystem::path& folder) {
  // Empties the target first, since copy_file fails on an existing file. `from` must therefore not
  // lie inside `folder`.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const CaseFiles to = CaseIn(folder);
  std::filesystem::copy_file(from.database, to.database);
  std::filesystem::copy(from.exchange, to.exchange, std::filesystem::copy_options::recursive);
  return to;
}

}  // namespace paytrans::bench
