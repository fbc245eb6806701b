#pragma once

#include <cstdint>
#include <string>

#include "firebird/fb_connection.h"

namespace paytrans::bench {

// The engine's own bound for a run's writes: appends `headers` rows to
// FACIALFINCAPTION (42 columns) and `lines` rows to FACIALFINDETAIL (41
// columns), filled in the columns a transferred payment order fills, with
// IDs above the highest there, by one EXECUTE BLOCK that loops inside the
// engine, in one transaction committed once. Throws Failure.
void AppendInsideEngine(FbConnection& connection, std::int64_t headers, std::int64_t lines);

// What the run's own inserts cost without the files or the checks: appends
// as many rows of the shape the run appends (the program's layouts of an
// ordinary payment order and its lines, with their NULLs and zeros, filled
// from the tests' sample header and line) through TargetWriter, in one
// transaction committed once, with IDs above the highest there. Throws
// Failure.
void AppendThroughWriter(FbConnection& connection, std::int64_t headers, std::int64_t lines);

}  // namespace paytrans::bench
