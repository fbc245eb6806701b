#pragma once

// The documents of a run as the target database keeps them, in the run's
// row of PAYTRANS_RUN (its DOCUMENTS BLOB): for each imported document its
// content digest, the producer's ID, its target ID and its rows: where each
// lay in the exchange files, its target ID and the hashes of the row as read
// and as written (see RowHash). Pure: tables in, bytes out.
//
// The bytes, numbers as eight bytes little-endian and texts as their length
// then their bytes (see ByteWriter):
//   entries  = "PAYTRANS RUN" version:number count:number entry{count} checksum:number
//   entry    = digest:text producer-id:number target-id:number row-count:number row{row-count}
//   row      = file:number position:number target-id:number as-read:number as-written:number
// file is 0 for caption.DBF and 1 for detail.DBF; position counts rows from
// 0; signed numbers are stored in two's complement; the checksum is FNV-1a
// (Fnv1a64) of every byte before it. The digest is empty where the run
// computed none. Version rule: a reader takes its own version and every
// earlier one; a later version is refused with a message saying a newer
// paytrans wrote it. A version adds fields only at an entry's or a row's end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_tables.h"

namespace paytrans {

// The version EncodeRunEntries writes.
inline constexpr std::uint64_t kRunEntriesVersion = 1;

enum class EntryFile : std::uint8_t { kCaption = 0, kDetail = 1 };

// One row of an imported document.
struct EntryRow {
  EntryFile file = EntryFile::kCaption;
  std::uint32_t position = 0;
  std::int64_t targetId = 0;
  std::uint64_t asRead = 0;     // RowHash of the row as the run read it
  std::uint64_t asWritten = 0;  // and as the run leaves it
  bool operator==(const EntryRow&) const = default;
};

// One imported document: its header first, then its lines in file order.
struct RunEntry {
  std::string digest;  // the document's content digest; empty when none
  std::int64_t producerId = 0;
  std::int64_t targetId = 0;
  std::vector<EntryRow> rows;
  bool operator==(const RunEntry&) const = default;
};

// The documents a run imports: `exchange` after the clean-up, with
// `recalledHeaders` the rows of caption.DBF marked deleted again as an
// earlier run's (not this run's documents). Headers in file order.
std::vector<RunEntry> EntriesOfRun(const ExchangeTables& exchange, const std::vector<std::size_t>& recalledHeaders);

std::string EncodeRunEntries(const std::vector<RunEntry>& entries);

// Reads what EncodeRunEntries wrote; throws Failure with the reason ("it
// ends early", "its checksum does not match: it is damaged", "it was written
// by a newer paytrans (version N)").
std::vector<RunEntry> DecodeRunEntries(std::string_view bytes);

}  // namespace paytrans
