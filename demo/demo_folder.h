#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dbf/dbf_table.h"
#include "demo/demo_documents.h"
#include "firebird/fb_connection.h"

namespace paytrans::demo {

// The text of a file kept in demo/ (target_schema.sql, demo_rows.sql).
std::string ReadDemoFile(const std::string& name);

// Creates `file` as an empty target database with every table the program
// uses (demo/target_schema.sql), prepared for paytrans as paytrans
// --prepare-database prepares it (see PrepareProgramObjects). Throws Failure.
void CreateTargetDatabase(const std::filesystem::path& file, bool forcedWrites = true);

// Appends one row to an exchange table, giving fields by name; fields not
// named stay empty. Returns the new row.
std::size_t AppendByName(DbfTable& table, const Fields& fields);

// Creates caption.DBF and detail.DBF in `folder` with the producer's layouts
// and no rows, in the given code page.
void CreateEmptyExchange(const std::filesystem::path& folder, CodePage page = CodePage::kWindows1251);

// Writes the demo documents into caption.DBF and detail.DBF in `folder`:
// valid ordinary and cheque documents, one document for each rejection and
// an orphan line. They fit the reference rows of demo/demo_rows.sql.
void WriteDemoExchange(const std::filesystem::path& folder);

}  // namespace paytrans::demo
