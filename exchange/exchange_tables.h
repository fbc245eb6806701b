#pragma once

#include <filesystem>

#include "exchange/caption_table.h"
#include "dbf/dbf_table.h"
#include "exchange/exchange_columns.h"

namespace paytrans {

// The two exchange tables of one folder, held in memory while a run works on
// them: caption.DBF with its headers and detail.DBF with their lines.
class ExchangeTables {
 public:
  static constexpr const char* kCaptionFile = "caption.DBF";
  static constexpr const char* kDetailFile = "detail.DBF";

  // Reads and checks both files of `folder`: each must exist, be a valid
  // dBase table and have every field the program uses. Throws Failure naming
  // the file and what is wrong. Changes nothing on disk.
  static ExchangeTables Open(const std::filesystem::path& folder);

  // The folder the tables were read from.
  const std::filesystem::path& Folder() const { return folder_; }

  CaptionTable& Caption() { return caption_; }
  const CaptionTable& Caption() const { return caption_; }
  DbfTable& Detail() { return detail_; }
  const DbfTable& Detail() const { return detail_; }
  const DetailColumns& DetailColumn() const { return detailColumns_; }

  // Rows not marked deleted, headers plus lines.
  std::size_t LiveRowCount() const;

  // For tests: writes both tables back to their files. A run stages them
  // through RunJournal instead.
  void Save() const;

 private:
  ExchangeTables(std::filesystem::path folder, CaptionTable caption, DbfTable detail);

  std::filesystem::path folder_;

  CaptionTable caption_;
  DbfTable detail_;
  DetailColumns detailColumns_;
};

// Finds `name` in `folder`, matching the file name without regard to letter
// case as the producer's system does; `folder / name` when there is no such
// file.
std::filesystem::path FindExchangeFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace paytrans
