#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace paytrans {

// What the run read of an exchange file, enough to tell later whether the
// file is still that, or that plus rows another program appended: the table's
// layout, its row count and a hash of the header (but for the date of the last
// update and the row count, which an append changes) and of the rows read.
struct FileFingerprint {
  std::size_t headerLength = 0;
  std::size_t recordLength = 0;
  std::size_t rows = 0;
  std::uint64_t hash = 0;

  bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of a dBase image (header and rows, as DbfTable::Image
// gives them) of `rows` rows.
FileFingerprint FingerprintOf(std::string_view image, std::size_t headerLength, std::size_t recordLength,
                              std::size_t rows);

// What became of a file since it was read, judged from its bytes now.
struct FileChange {
  enum class Kind {
    // The rows read are there as they were, possibly followed by more rows.
    kRowsOnlyAppended,
    // Something else: a row read was changed or removed, the layout changed,
    // the file is no dBase table.
    kChanged,
    // Another program is in the middle of appending (a whole row stands after
    // the counted ones, or the count names rows not yet written): look again
    // in a moment.
    kUnsettled,
  };
  Kind kind = Kind::kChanged;
  // For kRowsOnlyAppended: the rows after the ones read, as they are, their
  // number, and the bytes after the last counted row (usually the end mark).
  std::string appendedRows;
  std::size_t appendedCount = 0;
  std::string tail;
};

// Compares `current`, the whole file now, with what was read.
FileChange CompareWithRead(std::string_view current, const FileFingerprint& read);

// The same for the file at `file`, read piece by piece so that only the
// appended rows are held in memory. Throws Failure "<name> could not be read:
// <system error>" (or "<name> was not found in <folder>").
FileChange CompareFileWithRead(const std::filesystem::path& file, const FileFingerprint& read);

// The same for a file already open in `file` (which may no longer have a
// name in its folder); failures name it `name`.
FileChange CompareOpenFileWithRead(const FileHandle& file, const std::filesystem::path& name,
                                   const FileFingerprint& read);

// `fingerprint` as one line of text and back ("<header length> <record
// length> <rows> <hash in hex>"). ParseFingerprint returns false for anything
// but exactly that form.
std::string FingerprintText(const FileFingerprint& fingerprint);
bool ParseFingerprint(std::string_view text, FileFingerprint& fingerprint);

}  // namespace paytrans
