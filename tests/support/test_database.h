#pragma once

#include <filesystem>
#include <string>

#include "firebird/fb_connection.h"
#include "tests/support/temp_dir.h"

namespace paytrans::test_support {

// A fresh target database `name` in `dir`, with the tables of
// demo/target_schema.sql and then `extraSql` (reference rows and the like)
// run on it, prepared for paytrans (PAYTRANS_*, see PrepareProgramObjects;
// each with an instance identity of its own). The schema is built once per
// test process; each call copies it.
std::filesystem::path CreateTargetDatabase(const TempDir& dir, const std::string& extraSql = {},
                                           const std::string& name = "target.fdb");

// The same, not prepared for paytrans: a run into it is refused.
std::filesystem::path CreateUnpreparedTargetDatabase(const TempDir& dir, const std::string& extraSql = {},
                                                     const std::string& name = "target.fdb");

// A fresh database without tables (WIN1251, dialect 3), then `extraSql`.
std::filesystem::path CreateEmptyDatabase(const TempDir& dir, const std::string& extraSql = {},
                                          const std::string& name = "empty.fdb");

// How the tests open a database file with the engine inside the process.
ConnectionParams EmbeddedParams(const std::filesystem::path& file);

// Gives the file to the firebird user so that a server may open it.
void HandOverToServer(const std::filesystem::path& file);

}  // namespace paytrans::test_support
