#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/exchange_tables.h"
#include "exchange/run_journal.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

// An exchange folder in `dir` with two documents (101 and 102, a line each);
// with `linked`, the files are in `dir`/real and the folder only links to
// them.
std::filesystem::path MakeExchange(const TempDir& dir, bool linked = false);

// The record of a run over `tables` that imported document 101 (its header
// and line deleted, the next header renumbered to 502): transaction 77 in
// the database "tolm.fdb" created "2026-01-01", header ID 501, line ID 901.
JournalRecord FirstDocumentImported(ExchangeTables& tables);

// "DOCNUMBER=<n>" for each live row of a caption table.
std::vector<std::string> Documents(const std::filesystem::path& caption);

}  // namespace paytrans::test_support
