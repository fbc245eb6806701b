#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace paytrans {

// paytrans --prepare-database: connects to the target database of the
// settings (`configFile` when given), prints to `out` what it will create
// and grant, then creates the program's objects (see
// PrepareProgramObjects). A database already prepared is left as it is
// (but for the grant) and says so. Returns the exit code: 0 done, 1 with
// the error on `err`.
int PrepareDatabaseCommand(const std::optional<std::filesystem::path>& configFile, std::ostream& out,
                           std::ostream& err);

// paytrans --remove-from-database: prints what it drops, then drops the
// program's objects (see RemoveProgramObjects). Returns 0 done, 1 with the
// error on `err`.
int RemoveFromDatabaseCommand(const std::optional<std::filesystem::path>& configFile, std::ostream& out,
                              std::ostream& err);

}  // namespace paytrans
