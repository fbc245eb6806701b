#pragma once

#include <filesystem>

namespace paytrans::bench {

// The files of one built case.
struct CaseFiles {
  std::filesystem::path database;  // the target database
  std::filesystem::path exchange;  // the folder with caption.DBF and detail.DBF
};

// Where a case lives under `folder`: folder/target.fdb and folder/exchange.
CaseFiles CaseIn(const std::filesystem::path& folder);

// Copies `from` into `folder`, replacing whatever was there, so that each
// measurement starts from the same bytes. Returns the copy's files.
CaseFiles CopyCase(const CaseFiles& from, const std::filesystem::path& folder);

}  // namespace paytrans::bench
