#pragma once

// The record of imports: what the last runs on an exchange folder imported
// and left behind, kept in the folder as paytrans.imports, so that a later
// run can tell a row it marked deleted when the producer brings it back, and
// lines that arrived after a run read detail.DBF from lines that were there.
// A run writes it through its journal; nothing else removes it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/opened_folder.h"

namespace paytrans {

// A row a run marked deleted: its place, and the hash of its bytes after
// the deleted mark (see RowHash).
struct DeletedRow {
  std::uint32_t row = 0;
  std::uint64_t hash = 0;

  bool operator==(const DeletedRow&) const = default;
};

// A header a run left in caption.DBF, with its ID before and after the run
// renumbered it.
struct RenumberedHeader {
  std::uint32_t row = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;

  bool operator==(const RenumberedHeader&) const = default;
};

// A header a run imported: its ID as the producer wrote it, and its ID in
// the target.
struct ImportedHeader {
  std::int64_t exchangeId = 0;
  std::int64_t targetId = 0;

  bool operator==(const ImportedHeader&) const = default;
};

// One run.
struct ImportedRun {
  std::int64_t transaction = 0;
  std::uint32_t captionRows = 0;  // the rows the run read
  std::uint32_t detailRows = 0;
  std::string captionLayout;  // each file's header as read
  std::string detailLayout;
  std::vector<ImportedHeader> imported;
  std::vector<RenumberedHeader> kept;
  std::vector<DeletedRow> captionDeleted;
  std::vector<DeletedRow> detailDeleted;
  std::vector<std::uint64_t> linesHeldBack;  // hashes of the lines left untouched as possibly late

  bool operator==(const ImportedRun&) const = default;
};

// The last runs, oldest first.
struct ImportRecord {
  std::vector<ImportedRun> runs;

  bool operator==(const ImportRecord&) const = default;
};

// How many runs the record keeps: enough to know every row marked deleted
// that is likely still in the files.
inline constexpr std::size_t kRecordedRuns = 32;

// The file's name in the exchange folder.
inline constexpr const char* kImportRecordFile = "paytrans.imports";

// The record's bytes, with a heading and a checksum.
std::string EncodeImportRecord(const ImportRecord& record);

// Reads `bytes`; throws Failure with the reason ("it ends early", "its
// checksum does not match: it is damaged", ...).
ImportRecord DecodeImportRecord(std::string_view bytes);

// `record` with `run` added last and the oldest runs dropped beyond
// kRecordedRuns.
ImportRecord WithRun(ImportRecord record, ImportedRun run);

// The hash of a row by its bytes after the deleted mark, so that a row
// marked deleted and the same row brought back hash alike.
std::uint64_t RowHash(std::string_view row);

// Reads the record of `folder`; an empty record when there is none. Throws
// Failure "The record of imports <file> cannot be read: <reason>. Nothing
// was changed. ..." when it is there but cannot be read.
ImportRecord ReadImportRecord(const std::filesystem::path& folder);
// The same through the open folder `folder`; the file must be paytrans's own
// (see OpenedFolder).
ImportRecord ReadImportRecord(const OpenedFolder& folder);

}  // namespace paytrans
