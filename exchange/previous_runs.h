#pragma once

// What the record of imports (see ImportRecord) tells a run about the
// exchange tables as it reads them: rows a producer brought back after an
// earlier run marked them deleted, lines that may have arrived after the
// last run read detail.DBF, headers written back with an ID from before the
// last run; and this run's own entry for the record.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "exchange/exchange_tables.h"
#include "exchange/import_record.h"

namespace paytrans {

// Throws Failure "caption.DBF in <folder>, row <n>, has its ID from before
// the last run (<old>) again instead of <new>, which the last run gave it and
// its lines: ..." when a header the last run left in the file, at the same
// place, carries the ID it had before that run renumbered it (a producer
// wrote the row back from an old copy). Judged only while caption.DBF keeps
// the layout the last run read.
void CheckPreviousRenumbering(const ExchangeTables& exchange, const ImportRecord& record);

// Live rows of the file with this role that a recorded run marked deleted
// and that are back, at the same place with the same bytes (a RECALL, or
// deleted mode switched off). In row order.
std::vector<std::size_t> RecalledRows(const ExchangeTables& exchange, const ImportRecord& record,
                                      std::string_view role);

// Live lines whose RECORDIND names no live header, as read, that the run
// must leave untouched (not renumber, not remove): lines that arrived after
// the last run read detail.DBF (their header may still be on its way), and
// lines that name a header an earlier run imported. Lines the last run held
// back and that are still orphans are not among them: the run removes them,
// nor are `followers`. Without a record every orphan line is old. In row
// order.
std::vector<std::size_t> LinesToHoldBack(const ExchangeTables& exchange, const ImportRecord& record,
                                         const std::map<std::size_t, std::int64_t>& followers = {});

// Lines that come after the last run read detail.DBF and name a header
// that run imported, which they follow into the target: by row, the
// header's target ID. A line follows only when all of these hold: the file
// keeps the layout the last run read and no row went; the line lies beyond
// the rows that run read; its RECORDIND names a header imported once in the
// record, by the last run, and no live header; and `stillByTheRun` says the
// target's header is still as that run's transaction wrote it.
std::map<std::size_t, std::int64_t> LinesThatFollow(
    const ExchangeTables& exchange, const ImportRecord& record,
    const std::function<bool(std::int64_t targetId, std::int64_t transaction)>& stillByTheRun);

// This run's entry: `exchange` after the clean-up, with `recalled` the rows
// of caption.DBF marked deleted again and `heldBack` the lines held back.
ImportedRun RecordOfRun(const ExchangeTables& exchange, std::int64_t transaction,
                        const std::vector<std::size_t>& recalledHeaders, const std::vector<std::size_t>& heldBack);

}  // namespace paytrans
