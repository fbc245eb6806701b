#pragma once

#include <filesystem>
#include <vector>

#include "dbf/dbf_table.h"
#include "exchange/caption_table.h"
#include "exchange/exchange_columns.h"
#include "exchange/exchange_file_lock.h"
#include "exchange/file_fingerprint.h"

namespace paytrans {

// The two exchange tables of one folder, held in memory while a run works on
// them: caption.DBF with its headers and detail.DBF with their lines.
class ExchangeTables {
 public:
  static constexpr const char* kCaptionFile = "caption.DBF";
  static constexpr const char* kDetailFile = "detail.DBF";

  // Locks (see ExchangeFileLock) and reads both files of `folder`: each must
  // exist, be writable, be a valid dBase table and have every field the
  // program uses. Throws Failure naming the file and what is wrong. Changes
  // nothing on disk. The locks stay until Unlock() or the object goes.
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

  // What was read of caption.DBF and detail.DBF, before any change in memory.
  const FileFingerprint& CaptionRead() const { return captionRead_; }
  const FileFingerprint& DetailRead() const { return detailRead_; }

  // Gives up the locks on both files.
  void Unlock() { locks_.clear(); }

 private:
  ExchangeTables(std::filesystem::path folder, CaptionTable caption, DbfTable detail,
                 std::vector<ExchangeFileLock> locks);

  std::filesystem::path folder_;

  CaptionTable caption_;
  DbfTable detail_;
  DetailColumns detailColumns_;
  FileFingerprint captionRead_;
  FileFingerprint detailRead_;
  std::vector<ExchangeFileLock> locks_;
};

// Finds `name` in `folder`, matching the file name without regard to letter
// case as the producer's system does; `folder / name` when there is no such
// file.
std::filesystem::path FindExchangeFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace paytrans
