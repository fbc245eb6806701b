#pragma once

// The run journal's format: what a run writes before its commit so that the
// changes it makes to the exchange files can be made again, whole, after any
// interruption. Pure: bytes in, bytes out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/row_changes.h"

namespace paytrans {

// The target database a run appended to: its connection string and the
// moment the database was created (MON$DATABASE.MON$CREATION_DATE), which a
// restore or another database behind the same settings changes.
struct DatabaseIdentity {
  std::string connection;
  std::string created;

  bool operator==(const DatabaseIdentity&) const = default;
};

// One exchange file as the journal holds it.
struct JournalFile {
  std::string role;    // "caption" or "detail"
  std::string name;    // its name in the exchange folder
  std::string header;  // its header with the field list, as read
  // In row order. Their bytes are views into the images of the run that
  // made them, or into `storage` for a journal read back.
  std::vector<RowChange> changes;
  // For a compaction: how many of the rows read the file keeps; after the
  // changes the row count says so (with any live rows a producer appended
  // since) and the file ends after them. kAllRows otherwise.
  std::uint32_t keepRows = kAllRows;
  // For a compaction: the rows it leaves behind the kept ones, from
  // keepRows up to the count read, as it leaves them (marked deleted), each
  // by its StaleRowHash: the only rows it may cut from the file.
  std::vector<std::uint64_t> staleRows = {};
  // What the views of a journal read back point into.
  std::vector<std::shared_ptr<const std::string>> storage = {};

  static constexpr std::uint32_t kAllRows = 0xFFFFFFFF;

  // Whether this is a compaction's entry.
  bool Compacts() const { return keepRows != kAllRows; }

  // The same file and changes, wherever their bytes are kept.
  bool operator==(const JournalFile& other) const {
    return role == other.role && name == other.name && header == other.header && changes == other.changes &&
           keepRows == other.keepRows && staleRows == other.staleRows;
  }
};

// The hash by which a compaction's journal knows a row it leaves behind
// the kept ones: of the row's bytes with the deletion flag in its first
// byte, whatever that byte holds now (an end mark a crash left over it, say).
std::uint64_t StaleRowHash(std::string_view row);

// What a run journals before its commit.
struct JournalRecord {
  std::int64_t transaction = 0;  // the number of the transaction that appends the run's rows
  DatabaseIdentity database;
  std::vector<std::int64_t> headerIds;  // the target IDs of the headers the run appends
  std::vector<std::int64_t> lineIds;    // and of the lines
  std::vector<JournalFile> files;
  std::string importRecord;  // the record of imports as the run leaves it (see ImportRecord); empty: none
  // With the record of imports in the target: the instance identity of the
  // database the run appended to (PAYTRANS_INSTANCE) and the run's own
  // (PAYTRANS_RUN.RUN_ID), which decide its recovery. Empty otherwise, and
  // in a journal of version 5 or 4, which has no such fields.
  std::string instance;
  std::string runId;

  bool operator==(const JournalRecord&) const = default;
};

// The journal's bytes for `record`: a heading ("paytrans redo journal 6"),
// the record, and a checksum. Version rule: DecodeJournal reads this
// version and the earlier ones (5, written before the runs kept their
// record in the target, without the instance and the run's identity; 4,
// also without a compaction's stale rows).
// A changed row is kept whole as read, and as written by the bytes that
// differ from it.
std::string EncodeJournal(const JournalRecord& record);

// The bytes appended to a journal once the run's transaction has committed.
std::string CommittedRecord(std::int64_t transaction);

// The bytes appended after the committed record once a compaction's rows
// are all in their new places and the rows after them marked deleted (see
// WriteChanges): from then on the compaction may have lowered the row count.
std::string RowsMovedRecord(std::int64_t transaction);

// A journal read back.
struct JournalRead {
  JournalRecord record;
  // The committed record follows, whole and naming the record's transaction.
  // A record cut short by an interruption does not count: the commit may or
  // may not have happened.
  bool committed = false;
  // The rows moved record follows the committed record, whole.
  bool rowsMoved = false;
};

// Reads `bytes`. Throws Failure with the reason, as "it is not a journal of
// this paytrans", "it ends early" or "its checksum does not match: it is
// damaged".
JournalRead DecodeJournal(std::string bytes);

}  // namespace paytrans
